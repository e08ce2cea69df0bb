#include "output.hpp"

#include "documents/report.hpp"

#include <algorithm>
#include <ctime>

namespace kv::kvcalc {

namespace {

std::string twoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

ReportTime clockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ReportTime{twoDigits(local.tm_mon + 1) + "/" + twoDigits(local.tm_mday) + "/" + twoDigits(local.tm_year % 100),
                    twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec)};
}

std::string reportOutput(const LoanSheet& loan, const loan::Results& figures, const worksheet::Settings& settings,
                         const ReportTime& when) {
  std::string bytes =
      documents::reportBytes(loan.terms(), figures, documents::ReportSettings{settings.title, when.date, when.time});
  const std::size_t payment = bytes.find("Payment Amount:");
  const std::size_t end = payment == std::string::npos ? payment : bytes.find(kLineEnd, payment);
  if (end == std::string::npos) return bytes;
  // the label's colon under the payment's, each further row under the first
  std::string lines;
  for (const std::string& text : loan::insuranceTexts(figures)) {
    std::string line = (lines.empty() ? "      Insurance premium: " : std::string(25, ' ')) + text;
    line.resize(std::max<std::size_t>(line.size(), 80), ' ');
    lines += line + std::string(kLineEnd);
  }
  bytes.insert(end + kLineEnd.size(), lines);
  return bytes;
}

}  // namespace kv::kvcalc
