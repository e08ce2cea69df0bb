#include "loan_file_reader.hpp"

#include "loan_file_layout.hpp"

#include "services/file_access.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kv::kvcalc {

namespace lr = loan_record;

namespace {

InputError notALoanFile(const std::string& fileName, std::string_view why) {
  return InputError{fileName, "not a loan file (" + std::string(why) + ")"};
}

// The record's bytes as the worksheet would hold them; the screens only ever store digits there.
template <class V>
std::optional<std::int64_t> number(ConstBytes record, const NumberField<V>& f) {
  if (!isValid(record, f)) return std::nullopt;
  return read(record, f).units();
}

bool isPrintable(std::string_view s) {
  for (char c : s)
    if (c < ' ' || c > '~') return false;
  return true;
}

}  // namespace

std::optional<InputError> decodeLoanRecord(std::span<const unsigned char> bytes, const std::string& fileName,
                                           LoanInput& loan) {
  if (bytes.size() != lr::kSize) {
    return notALoanFile(fileName, std::to_string(bytes.size()) + " bytes, a loan file holds " +
                                      std::to_string(lr::kSize));
  }
  const ConstBytes record(bytes);
  std::optional<InputError> error;
  const auto take = [&](const auto& field, std::int64_t& into, const std::string& where = std::string()) {
    if (error) return;
    if (const auto v = number(record, field)) {
      into = *v;
    } else {
      error = notALoanFile(fileName, where + std::string(field.info.name) + " is not digits");
    }
  };
  const auto takeText = [&](const TextField& field, std::string& into) {
    if (error) return;
    into = std::string(readText(record, field));
    if (!isPrintable(into)) error = notALoanFile(fileName, std::string(field.info.name) + " holds unprintable bytes");
  };

  loan.source = Source::LoanFile;
  loan.loanFile = fileName;
  takeText(lr::description1, loan.description[0]);
  takeText(lr::description2, loan.description[1]);
  takeText(lr::description3, loan.description[2]);
  take(lr::term, loan.term);
  take(lr::balloon, loan.balloon);
  take(lr::rate, loan.rate);
  take(lr::amount, loan.amount);
  take(lr::payment, loan.payment);

  const std::string_view boxes = readText(record, lr::boxes);
  for (std::size_t k = 0; k < boxes.size() && !error; ++k) {
    if (boxes[k] != ' ' && boxes[k] != 'X') error = notALoanFile(fileName, "a calculation-type box holds neither blank nor X");
    loan.boxes[k] = boxes[k] == 'X';
  }

  for (std::size_t k = 1; k <= lr::variableTerms.count && !error; ++k) {
    StepInput& row = loan.steps[k - 1];
    const std::string where = "variable terms row " + std::to_string(k) + " ";
    take(lr::variableTerms.at(k, lr::step_row::rate), row.rate, where);
    take(lr::variableTerms.at(k, lr::step_row::rateMonths), row.rateMonths, where);
    take(lr::variableTerms.at(k, lr::step_row::amortMonths), row.amortMonths, where);
    row.basis = readChar(record, lr::variableTerms.at(k, lr::step_row::basis));
    if (!error && row.basis != 'O' && row.basis != 'R' && row.basis != ' ') {
      error = notALoanFile(fileName, "variable terms row " + std::to_string(k) + " has a basis other than O, R or blank");
    }
  }
  loan.stepsGiven = static_cast<int>(lr::variableTerms.count);

  AdjustableInput& a = loan.adjustable;
  takeText(lr::indexUsed, a.indexUsed);
  if (!error) {
    if (!isValid(record, lr::indexDate)) error = notALoanFile(fileName, "index-date is not digits");
    else a.indexDate = std::string(readText(record, TextField{lr::indexDate.info}));
  }
  take(lr::index, a.index);
  take(lr::margin, a.margin);
  take(lr::increaseCap, a.increaseCap);
  take(lr::maxRate, a.maxRate);
  take(lr::decreaseCap, a.decreaseCap);
  take(lr::minRate, a.minRate);
  take(lr::firstRateChange, a.firstRateChange);
  take(lr::rateFrequency, a.rateFrequency);
  take(lr::firstPaymentChange, a.firstPaymentChange);
  take(lr::paymentFrequency, a.paymentFrequency);
  take(lr::maxPaymentChange, a.maxPaymentChange);
  take(lr::maxBalance, a.maxBalance);
  take(lr::projectedRate, a.projectedRate);
  return error;
}

std::optional<InputError> readLoanFile(const std::filesystem::path& path, const std::string& fileName,
                                       LoanInput& loan) {
  const int fd = services::openRegularFile(path);
  if (fd < 0) return InputError{fileName, std::string("cannot be read (") + std::strerror(errno) + ")"};
  // one byte more than a record, so that a longer file is told apart from a record
  std::vector<unsigned char> bytes(lr::kSize + 1);
  std::size_t got = 0;
  bool failed = false;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    failed = n < 0;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failed) return InputError{fileName, "cannot be read"};
  bytes.resize(got);
  if (bytes.size() > lr::kSize) return notALoanFile(fileName, "longer than one 483-byte record");
  return decodeLoanRecord(bytes, fileName, loan);
}

std::optional<std::string> loanFileNameOf(std::string_view name) {
  constexpr std::string_view kExtension = ".KV$";
  if (name.size() > kExtension.size() && name.substr(name.size() - kExtension.size()) == kExtension) {
    name.remove_suffix(kExtension.size());
  }
  if (name.empty() || name.size() > 8) return std::nullopt;
  std::string out;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return std::nullopt;
    out += c;
  }
  return out + std::string(kExtension);
}

}  // namespace kv::kvcalc
