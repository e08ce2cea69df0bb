/*
 * Makes the printed report's bytes from a computed loan, and reads the local clock for the date
 * and time it shows.
 */
#include "output.hpp"

#include "documents/report.hpp"

#include <ctime>

namespace kv::kvcalc {

namespace {

std::string twoDigits(int n) {
  // The last two decimal digits, zero-padded: 7 gives "07" and 126 gives "26".
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

ReportTime clockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, so the year 2025 is 125 and shows as "25".
  return ReportTime{twoDigits(local.tm_mon + 1) + "/" + twoDigits(local.tm_mday) + "/" + twoDigits(local.tm_year % 100),
                    twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec)};
}

std::string reportOutput(const LoanSheet& loan, const loan::Results& figures, const worksheet::Settings& settings,
                         const ReportTime& when) {
  return documents::withPremiumNamed(
      documents::reportBytes(loan.terms(), figures, documents::ReportSettings{settings.title, when.date, when.time}),
      figures);
}

}  // namespace kv::kvcalc
