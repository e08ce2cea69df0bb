#include "loan/insurance_end.hpp"

#include <algorithm>

namespace kv::loan {

namespace {

// The engine's premium when the program sends no row (plan code "03").
constexpr std::int64_t kDefaultPremiumRate = 2500;  // ten-thousandths of a percent
constexpr std::int64_t kDefaultPremiumMonths = 360;
constexpr std::size_t kInsuranceRowCount = 12;

}  // namespace

std::optional<std::int64_t> loanToValue(Money loanAmount, Money value) {
  if (value.isZero()) return std::nullopt;
  // cents * 100 % * 1000 thousandths, halved up: well inside 64 bits for 7.2 amounts
  return (loanAmount.units() * 100'000 * 2 + value.units()) / (value.units() * 2);
}

InsuranceEnd insuranceEndOf(const std::vector<std::int64_t>& scheduledBalances, Money value, bool atRequest,
                            int termMonths) {
  const int percent = atRequest ? 80 : 78;
  const int midpoint = termMonths / 2;
  for (std::size_t k = 0; k < scheduledBalances.size() && static_cast<int>(k) < midpoint; ++k) {
    // balance / value <= percent / 100, in whole cents
    if (scheduledBalances[k] * 100 <= value.units() * percent) {
      return InsuranceEnd{static_cast<int>(k) + 1, percent, InsuranceEndReason::Balance};
    }
  }
  return InsuranceEnd{midpoint, percent, InsuranceEndReason::Midpoint};
}

Insurance insuranceEndingAt(const std::optional<Insurance>& given, int lastPeriod) {
  Insurance cut = given.value_or(Insurance{});
  if (cut.basis == ' ') return cut;
  std::vector<InsuranceRow> rows = cut.rows;
  if (rows.empty() || (rows[0].rate.isZero() && rows[0].months.isZero())) {
    if (rows.empty()) rows.resize(1);
    rows[0] = InsuranceRow{PremiumRate::fromUnits(kDefaultPremiumRate), Months::fromUnits(kDefaultPremiumMonths)};
  }
  int left = lastPeriod;
  cut.rows.clear();
  for (const InsuranceRow& row : rows) {
    if (left == 0) break;
    if (row.months.isZero()) continue;  // the engine passes over it too
    const int months = std::min(left, static_cast<int>(row.months.units()));
    cut.rows.push_back(InsuranceRow{row.rate, Months::fromUnits(months)});
    left -= months;
  }
  // every row sent, so that no row a request held before brings a premium back after the end
  cut.rows.resize(kInsuranceRowCount);
  return cut;
}

}  // namespace kv::loan
