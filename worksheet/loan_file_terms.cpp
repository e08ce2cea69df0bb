/*
 * Converts some of the loan's terms between their structures and the strings of fixed-width digits
 * kept in tagged fields. Writer and reader of a term share the same widths, and a reader refuses
 * the whole string for one wrong byte or length. termFieldsOf picks the terms worth storing and
 * runs their writers. applyTermFields finds the fields, runs the readers and touches the loan only
 * when all it has read is good.
 */
#include "loan_file_terms.hpp"

#include <algorithm>
#include <cstdint>

namespace kv::worksheet {

namespace {

constexpr std::size_t kRateDigits = 5, kMonthsDigits = 3, kPremiumRowSize = kRateDigits + kMonthsDigits;
constexpr std::size_t kMostPremiumRows = 12;

// Pads with zeros on the left so that a short value fills its place: 6500 in five digits is 06500.
std::string digits(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// Blanks, signs and points are refused, not skipped. Callers here pass at most nine digits, so the
// sum stays far inside 64 bits.
std::optional<std::int64_t> digitsOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The premium a loan without one is computed with: the program sends basis F and no rows.
bool isProgramsPremium(const loan::Insurance& insurance) { return insurance.basis == 'F' && insurance.rows.empty(); }

}  // namespace

// Basis F and one row of 52 rate units and 120 month units give F00052120; without rows the basis
// stands alone.
std::string premiumData(const loan::Insurance& insurance) {
  std::string data(1, insurance.basis);
  for (const loan::InsuranceRow& row : insurance.rows) {
    data += digits(row.rate.units(), kRateDigits) + digits(row.months.units(), kMonthsDigits);
  }
  return data;
}

std::string equalData(const loan::EqualTerms& equal) {
  return digits(equal.qualifyingRate.units(), kRateDigits) + digits(equal.paymentChange.units(), kMonthsDigits);
}

std::optional<loan::Insurance> readPremium(std::string_view data) {
  // Empty data is tested first, because the size less one would otherwise wrap and there would be
  // no basis to look at. The rest must be whole rows: 17 bytes are two rows, 97 bytes the longest
  // string taken, and 12 bytes are refused.
  if (data.empty() || (data.size() - 1) % kPremiumRowSize != 0 ||
      (data.size() - 1) / kPremiumRowSize > kMostPremiumRows || std::string_view(" FLA").find(data[0]) == data.npos) {
    return std::nullopt;
  }
  loan::Insurance insurance{data[0], {}};
  for (std::size_t at = 1; at < data.size(); at += kPremiumRowSize) {
    const auto rate = digitsOf(data.substr(at, kRateDigits));
    const auto months = digitsOf(data.substr(at + kRateDigits, kMonthsDigits));
    if (!rate || !months) return std::nullopt;
    insurance.rows.push_back(loan::InsuranceRow{loan::PremiumRate::fromUnits(*rate), loan::Months::fromUnits(*months)});
  }
  return insurance;
}

std::optional<loan::EqualTerms> readEqualTerms(std::string_view data) {
  if (data.size() != kRateDigits + kMonthsDigits) return std::nullopt;
  const auto rate = digitsOf(data.substr(0, kRateDigits));
  const auto change = digitsOf(data.substr(kRateDigits));
  if (!rate || !change) return std::nullopt;
  return loan::EqualTerms{loan::Rate::fromUnits(*rate), loan::Months::fromUnits(*change)};
}

namespace {

constexpr std::size_t kMoneyDigits = 9, kIndexValueSize = kMonthsDigits + kRateDigits;
// Comes to 30: four rates of five digits, two month counts of three, the rounding character and
// one more month count.
constexpr std::size_t kCappedHead = 4 * kRateDigits + 2 * kMonthsDigits + 1 + kMonthsDigits;
constexpr std::size_t kDateDigits = 6, kDatedValueSize = kDateDigits + kRateDigits;

}  // namespace

std::string cappedRatesData(const loan::CappedRates& c) {
  std::string data = digits(c.firstCap.units(), kRateDigits) + digits(c.periodicCap.units(), kRateDigits) +
                     digits(c.lifetimeCap.units(), kRateDigits) + digits(c.floor.units(), kRateDigits) +
                     digits(c.fixedMonths, kMonthsDigits) + digits(c.changeMonths, kMonthsDigits) +
                     static_cast<char>(c.rounding) + digits(c.interestOnlyMonths, kMonthsDigits);
  for (const loan::IndexValue& v : c.indexPath) {
    // Values with a date have no place in this form and are left to datedIndexData.
    if (!v.date) data += digits(v.period, kMonthsDigits) + digits(v.index.units(), kRateDigits);
  }
  return data;
}

std::optional<loan::CappedRates> cappedRatesOf(std::string_view data) {
  // A head alone is valid and leaves the path empty; with two index values it makes 46 bytes. The
  // reads below rely on this check and do not test for the end themselves.
  if (data.size() < kCappedHead || (data.size() - kCappedHead) % kIndexValueSize != 0) return std::nullopt;
  std::size_t at = 0;
  // Moves on by the width even when the digits are bad, so the calls must stay in stored order and
  // their results can be judged together afterwards.
  const auto next = [&](std::size_t width) {
    const auto value = digitsOf(data.substr(at, width));
    at += width;
    return value;
  };
  const auto first = next(kRateDigits), periodic = next(kRateDigits), lifetime = next(kRateDigits);
  const auto floor = next(kRateDigits), fixed = next(kMonthsDigits), change = next(kMonthsDigits);
  const char rounding = data[at++];
  const auto interestOnly = next(kMonthsDigits);
  // The rounding character is held to N, U or D before the cast to the enumeration, which would
  // take any byte.
  if (!first || !periodic || !lifetime || !floor || !fixed || !change || !interestOnly ||
      std::string_view("NUD").find(rounding) == std::string_view::npos) {
    return std::nullopt;
  }
  loan::CappedRates c;
  c.firstCap = loan::Rate::fromUnits(*first);
  c.periodicCap = loan::Rate::fromUnits(*periodic);
  c.lifetimeCap = loan::Rate::fromUnits(*lifetime);
  c.floor = loan::Rate::fromUnits(*floor);
  c.fixedMonths = static_cast<int>(*fixed);
  c.changeMonths = static_cast<int>(*change);
  c.rounding = static_cast<loan::RateRounding>(rounding);
  c.interestOnlyMonths = static_cast<int>(*interestOnly);
  while (at < data.size()) {
    const auto period = next(kMonthsDigits), index = next(kRateDigits);
    if (!period || !index) return std::nullopt;
    c.indexPath.push_back(loan::IndexValue{static_cast<int>(*period), loan::Rate::fromUnits(*index)});
  }
  return c;
}

std::optional<loan::PropertyTerms> propertyOf(std::string_view data) {
  // Nine digits of value and a two-character ending for the flag: 02500000080 is 25000000 units
  // with endAtRequest set. Another ending is refused, not taken as false.
  if (data.size() != kMoneyDigits + 2) return std::nullopt;
  const auto value = digitsOf(data.substr(0, kMoneyDigits));
  const std::string_view end = data.substr(kMoneyDigits);
  if (!value || (end != "78" && end != "80")) return std::nullopt;
  return loan::PropertyTerms{loan::Money::fromUnits(*value), end == "80"};
}

std::optional<loan::EscrowTerms> escrowOf(std::string_view data) {
  if (data.size() != 3 * kMoneyDigits) return std::nullopt;
  const auto taxes = digitsOf(data.substr(0, kMoneyDigits));
  const auto insurance = digitsOf(data.substr(kMoneyDigits, kMoneyDigits));
  const auto dues = digitsOf(data.substr(2 * kMoneyDigits));
  if (!taxes || !insurance || !dues) return std::nullopt;
  return loan::EscrowTerms{loan::Money::fromUnits(*taxes), loan::Money::fromUnits(*insurance),
                           loan::Money::fromUnits(*dues)};
}

// Gives nothing, rather than an empty string, when no value has a date, so that termFieldsOf adds
// no field; datedIndexOf would refuse an empty one.
std::optional<std::string> datedIndexData(const loan::CappedRates& c) {
  std::string data;
  for (const loan::IndexValue& v : c.indexPath) {
    if (v.date) data += loan::sixDigitDate(*v.date) + digits(v.index.units(), kRateDigits);
  }
  if (data.empty()) return std::nullopt;
  return data;
}

std::optional<std::vector<loan::IndexValue>> datedIndexOf(std::string_view data) {
  if (data.empty() || data.size() % kDatedValueSize != 0) return std::nullopt;
  std::vector<loan::IndexValue> values;
  for (std::size_t at = 0; at < data.size(); at += kDatedValueSize) {
    const auto date = loan::calendarDate(data.substr(at, kDateDigits));
    const auto index = digitsOf(data.substr(at + kDateDigits, kRateDigits));
    if (!date || !index) return std::nullopt;
    // The period is just 0 here; the writers tell the two kinds of value apart by the date alone.
    values.push_back(loan::IndexValue{0, loan::Rate::fromUnits(*index), *date});
  }
  return values;
}

std::string propertyData(const loan::PropertyTerms& p) {
  return digits(p.value.units(), kMoneyDigits) + (p.endAtRequest ? "80" : "78");
}

std::string escrowData(const loan::EscrowTerms& e) {
  return digits(e.propertyTaxes.units(), kMoneyDigits) + digits(e.homeownersInsurance.units(), kMoneyDigits) +
         digits(e.associationDues.units(), kMoneyDigits);
}

std::vector<LoanFileField> termFieldsOf(const loan::LoanTerms& terms) {
  std::vector<LoanFileField> fields;
  // The program's own premium gets no field, so it does not by itself turn a plain record into a
  // file with fields.
  if (terms.insurance && !isProgramsPremium(*terms.insurance)) {
    fields.push_back(LoanFileField{std::string(kPremiumTag), premiumData(*terms.insurance)});
  }
  if (terms.cappedRates) {
    fields.push_back(LoanFileField{std::string(kCappedRatesTag), cappedRatesData(*terms.cappedRates)});
    if (auto dated = datedIndexData(*terms.cappedRates))
      fields.push_back(LoanFileField{std::string(kDatedIndexTag), std::move(*dated)});
  }
  if (terms.property) fields.push_back(LoanFileField{std::string(kPropertyTag), propertyData(*terms.property)});
  if (terms.escrow.any()) fields.push_back(LoanFileField{std::string(kEscrowTag), escrowData(terms.escrow)});
  return fields;
}

// Works in two passes: the fields are first read into locals, and the loan is assigned only
// afterwards. A bad field therefore returns its tag with the loan untouched, and an empty result
// means success.
std::optional<std::string> applyTermFields(const LoanFile& file, loan::LoanTerms& terms) {
  std::optional<loan::Insurance> insurance;
  std::optional<loan::EqualTerms> equal;
  if (const LoanFileField* f = findLoanFileField(file.fields, kPremiumTag)) {
    insurance = readPremium(f->data);
    if (!insurance) return std::string(kPremiumTag);
  }
  if (const LoanFileField* f = findLoanFileField(file.fields, kEqualTag)) {
    equal = readEqualTerms(f->data);
    if (!equal) return std::string(kEqualTag);
  }
  std::optional<loan::CappedRates> capped;
  std::optional<loan::PropertyTerms> property;
  std::optional<loan::EscrowTerms> escrow;
  if (const LoanFileField* f = findLoanFileField(file.fields, kCappedRatesTag)) {
    capped = cappedRatesOf(f->data);
    if (!capped) return std::string(kCappedRatesTag);
    // Dated values are looked for only beside a capped-rate field. They go after the values by
    // period, so a path that mixed the two comes back with its dated values last.
    if (const LoanFileField* d = findLoanFileField(file.fields, kDatedIndexTag)) {
      const auto dated = datedIndexOf(d->data);
      if (!dated) return std::string(kDatedIndexTag);
      capped->indexPath.insert(capped->indexPath.end(), dated->begin(), dated->end());
    }
  }
  if (const LoanFileField* f = findLoanFileField(file.fields, kPropertyTag)) {
    property = propertyOf(f->data);
    if (!property) return std::string(kPropertyTag);
  }
  if (const LoanFileField* f = findLoanFileField(file.fields, kEscrowTag)) {
    escrow = escrowOf(f->data);
    if (!escrow) return std::string(kEscrowTag);
  }
  // A term whose field is absent keeps what the loan already had, so the result depends on the
  // terms the caller passes in.
  if (insurance) terms.insurance = std::move(insurance);
  if (equal) terms.equal = *equal;
  if (capped) terms.cappedRates = std::move(capped);
  if (property) terms.property = property;
  if (escrow) terms.escrow = *escrow;
  return std::nullopt;
}

}  // namespace kv::worksheet
