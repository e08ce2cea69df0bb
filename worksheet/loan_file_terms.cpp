#include "loan_file_terms.hpp"

#include <algorithm>
#include <cstdint>

namespace kv::worksheet {

namespace {

constexpr std::size_t kRateDigits = 5, kMonthsDigits = 3, kPremiumRowSize = kRateDigits + kMonthsDigits;
constexpr std::size_t kMostPremiumRows = 12;

std::string digits(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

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

std::optional<loan::Insurance> premiumOf(std::string_view data) {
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

std::optional<loan::EqualTerms> equalOf(std::string_view data) {
  if (data.size() != kRateDigits + kMonthsDigits) return std::nullopt;
  const auto rate = digitsOf(data.substr(0, kRateDigits));
  const auto change = digitsOf(data.substr(kRateDigits));
  if (!rate || !change) return std::nullopt;
  return loan::EqualTerms{loan::Rate::fromUnits(*rate), loan::Months::fromUnits(*change)};
}

}  // namespace

std::vector<LoanFileField> termFieldsOf(const loan::LoanTerms& terms) {
  std::vector<LoanFileField> fields;
  if (terms.insurance && !isProgramsPremium(*terms.insurance)) {
    std::string data(1, terms.insurance->basis);
    for (const loan::InsuranceRow& row : terms.insurance->rows) {
      data += digits(row.rate.units(), kRateDigits) + digits(row.months.units(), kMonthsDigits);
    }
    fields.push_back(LoanFileField{std::string(kPremiumTag), std::move(data)});
  }
  if (terms.types.ticked(loan::box::kEqual)) {
    fields.push_back(
        LoanFileField{std::string(kEqualTag), digits(terms.equal.qualifyingRate.units(), kRateDigits) +
                                                  digits(terms.equal.paymentChange.units(), kMonthsDigits)});
  }
  return fields;
}

std::optional<std::string> applyTermFields(const LoanFile& file, loan::LoanTerms& terms) {
  std::optional<loan::Insurance> insurance;
  std::optional<loan::EqualTerms> equal;
  if (const LoanFileField* f = findLoanFileField(file.fields, kPremiumTag)) {
    insurance = premiumOf(f->data);
    if (!insurance) return std::string(kPremiumTag);
  }
  if (const LoanFileField* f = findLoanFileField(file.fields, kEqualTag)) {
    equal = equalOf(f->data);
    if (!equal) return std::string(kEqualTag);
  }
  if (insurance) terms.insurance = std::move(insurance);
  if (equal) terms.equal = *equal;
  return std::nullopt;
}

}  // namespace kv::worksheet
