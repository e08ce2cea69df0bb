/*
 * Turns one loan request into a monthly payment, written back into the same record.
 * serveGpmRequest clears the result, checks the fields and picks a path by plan code. tablePath
 * takes a first-year factor from an embedded table and compounds it up to the year asked for,
 * while filePath fetches a record holding a separate factor for each year and compounds nothing.
 * Both paths price the loan through firstYearPayment. A request refused after the clearing keeps a
 * zero payment.
 */
#include "services/gpm_service.hpp"

#include "services/factor_file.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace kv::services {

namespace {

using namespace gpm_request;

// 1.075 held as 1075 thousandths, so a payment times these units is divided by 1000.
inline constexpr UDecimal<2, 3> kYearlyIncrease = UDecimal<2, 3>::fromUnits(1075);
inline constexpr Rate kLowestTableRate = Rate::fromUnits(8000);
inline constexpr Rate kHighestTableRate = Rate::fromUnits(18000);
inline constexpr Term kShortTerm = Term::fromUnits(180);
inline constexpr Term kLongTerm = Term::fromUnits(360);
inline constexpr std::int64_t kLastYear = 11;
inline constexpr std::int64_t kLastShortPlanYear = 6;
/// The rows where the search for a rate may start, highest first.
inline constexpr std::array<std::size_t, 3> kSearchStarts{60, 40, 20};

// Compares as many bytes as `code` has, so `other` must be at least that long.
bool codeBelow(std::string_view code, std::string_view other) {
  return std::memcmp(code.data(), other.data(), code.size()) < 0;
}

// firstYearPayment returns cents on the amount's scale and storePayment takes them as payment
// units unchanged, so the two scales must agree.
static_assert(Amount::kFracDigits == Payment::kFracDigits);

/// The exact product truncated to cents, plus one cent, in cents: the product is below 10^9 x 10^7, so the work
/// stays in 64 bits.
std::int64_t firstYearPayment(const Amount& amount, const factor_record::Factor& factor) {
  // The cent is added even when the division is exact: 5,000,000 cents at 71234 ten-millionths is
  // exactly 35617, stored as 35618.
  return amount.units() * factor.units() / pow10i(factor_record::Factor::kFracDigits) + 1;
}

void storePayment(Bytes record, std::int64_t cents) { write(record, result, Payment::fromUnits(cents)); }

void tablePath(Bytes record, const GpmTable& table, std::int64_t year) {
  // A rate without a table row leaves the payment at the zero already stored.
  const auto tableRowFactor = tableFactor(table, read(record, noteRate));
  if (!tableRowFactor) return;
  std::int64_t payment =
      firstYearPayment(read(record, loanAmount), factor_record::Factor::fromUnits(tableRowFactor->units()));
  // each year 7.5 % more, rounded half up to cents (eleven years at most: far inside 64 bits)
  for (std::int64_t y = 2; y <= year; ++y) {
    // Each year starts from the previous year's whole cents, so the rounding carries forward:
    // 35618 becomes 38289 (from 38289.35), then 41161 (from 41160.675).
    payment = roundedQuotient(payment * kYearlyIncrease.units(), pow10i(decltype(kYearlyIncrease)::kFracDigits));
  }
  storePayment(record, payment);
}

void filePath(Bytes record, std::int64_t year, const FactorLookup& factors) {
  // One buffer serves twice: its leading fields are filled to form the key, then the lookup
  // overwrites it with the whole record.
  std::array<unsigned char, factor_record::kSize> found{};
  const Bytes probe{found};
  writeText(probe, factor_record::planCode, readText(record, planCode));
  write(probe, factor_record::noteRate, as<decltype(factor_record::noteRate)::Value>(read(record, noteRate)));
  write(probe, factor_record::termMonths, read(record, termMonths));
  // The key needs its own copy because the lookup writes into the buffer it was built in.
  std::array<unsigned char, factor_record::kKeyLength> key{};
  std::copy_n(found.begin(), key.size(), key.begin());

  writeChar(record, factorStatus, kFactorFound);
  switch (factors(key, probe)) {
    case FileStatus::Ok: {
      // Rows count from 1, so the year, already limited to 1 to 11, is the row number.
      const auto yearFactor = factor_record::kYearRows.at(static_cast<std::size_t>(year), factor_record::factor);
      // a factor that is not packed decimal would pass as a one-cent payment
      if (!isValid(ConstBytes{probe}, yearFactor)) {
        writeChar(record, factorStatus, kFactorReadFailed);
        break;
      }
      storePayment(record, firstYearPayment(read(record, loanAmount), read(ConstBytes{probe}, yearFactor)));
      break;
    }
    case FileStatus::NoRecord:
      writeChar(record, factorStatus, kNoFactorRecord);
      break;
    // a file that is not there leaves nothing open to read: the logic-error case
    case FileStatus::NotFound:
    case FileStatus::LogicError:
      writeChar(record, factorStatus, kFactorLogicError);
      break;
    // a file that is there but damaged (its size, header, order or layout) is any other read failure
    default:
      writeChar(record, factorStatus, kFactorReadFailed);
      break;
  }
}

}  // namespace

// Compares the loan fields as raw bytes, so equal values in different encodings count as different
// loans. Both years must be valid before they are compared, since invalid bytes would otherwise
// read as a number.
bool asksLaterYearOf(ConstBytes request, ConstBytes previous) {
  if (request.size() != kSize || previous.size() != kSize) return false;
  for (const FieldInfo& field : {planCode.info, loanAmount.info, noteRate.info, termMonths.info}) {
    if (!std::equal(request.begin() + static_cast<std::ptrdiff_t>(field.offset),
                    request.begin() + static_cast<std::ptrdiff_t>(field.offset + field.length),
                    previous.begin() + static_cast<std::ptrdiff_t>(field.offset))) {
      return false;
    }
  }
  if (!isValid(request, planYear) || !isValid(previous, planYear)) return false;
  return read(request, planYear).units() > read(previous, planYear).units();
}

std::optional<decltype(gpm_table_row::factor)::Value> tableFactor(const GpmTable& table, Rate rate) {
  if (compare(rate, kLowestTableRate) < 0 || compare(rate, kHighestTableRate) > 0) return std::nullopt;
  const ConstBytes rows{table};
  const auto rateAt = [&](std::size_t row) { return read(rows, kGpmTableRowSet.at(row, gpm_table_row::rate)); };
  // A rate at or below every start is searched from row 1. A rate of 12.000 is above row 20
  // (10.375) but not row 40 (12.875), so it walks from row 20 to row 33.
  std::size_t row = 1;
  for (const std::size_t start : kSearchStarts) {
    if (compare(rate, rateAt(start)) > 0) {
      row = start;
      break;
    }
  }
  for (; row <= kGpmTableRows; ++row) {
    // Only an exact match counts; 8.100 lies between two rows, so it runs off the end and yields
    // nullopt.
    if (compare(rate, rateAt(row)) == 0) return read(rows, kGpmTableRowSet.at(row, gpm_table_row::factor));
  }
  return std::nullopt;
}

void serveGpmRequest(std::span<unsigned char, kSize> request, const FactorFileLocator& factorFile) {
  // The load sits inside the lookup, so table plans and refused requests never touch the file.
  serveGpmRequest(request, [&factorFile](ConstBytes key, Bytes record) {
    KeyedRecords file;
    const FileStatus loaded = file.load(factorFile(), kFactorFileLayout);
    return loaded == FileStatus::Ok ? file.read(key, record) : loaded;
  });
}

void serveGpmRequest(std::span<unsigned char, kSize> request, const FactorLookup& factors) {
  const Bytes record{request};
  const ConstBytes code = bytesOf(record, planCode.info);
  // This return comes before the result is cleared, so such a request keeps all its bytes.
  if (code[0] == kNothingToDo && code[1] == kNothingToDo) return;
  write(record, result, Payment{});

  if (!isValid(record, planYear)) return;
  if (!isValid(record, loanAmount) || !isValid(record, noteRate)) return;
  // The term is settled in the record itself because filePath builds its key from it; anything but
  // a valid 180 becomes 360.
  if (!isValid(record, termMonths) || read(record, termMonths) != kShortTerm) write(record, termMonths, kLongTerm);
  const std::int64_t year = read(record, planYear).units();
  if (year == 0 || year > kLastYear) return;
  const std::string_view plan = readText(record, planCode);
  // Codes are compared as text, so "06" and "07" also fall below "14" and are held to six years.
  const bool shortPlan = codeBelow(plan, "14") || plan == "18" || plan == "19";
  if (shortPlan && year > kLastShortPlanYear) return;

  if (plan == "16" || plan == "06") tablePath(record, kGpmTableA, year);
  else if (plan == "17" || plan == "07") tablePath(record, kGpmTableB, year);
  else filePath(record, year, factors);
}

}  // namespace kv::services
