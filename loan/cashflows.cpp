#include "loan/cashflows.hpp"

#include "decimal/int128.hpp"
#include "decimal/rounding.hpp"

namespace kv::loan {

namespace {

// a * b / d rounded half away from zero, d above 0, as the magnitude's (|a b| + d / 2) / d with the sign put back
// (roundedQuotient's rounding in one division, which a divisor known when compiling makes a multiplication): in 64
// bits when the product fits (a balance times a balance always does), else in 128 (every figure is at most 10^10
// cents and every rate 10^11 units)
inline std::int64_t rounded(std::int64_t a, std::int64_t b, std::int64_t d) {
  if (b == 0) return 0;  // most assumptions are 0 in most periods
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) [[unlikely]]
    return static_cast<std::int64_t>(roundedQuotient(Int128{a} * b, Int128{d}));
  const auto half = static_cast<std::uint64_t>(d / 2), divisor = static_cast<std::uint64_t>(d);
  // a magnitude below 2^63 with d / 2 added stays below 2^64
  if (product >= 0) [[likely]]
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(product) + half) / divisor);
  return -static_cast<std::int64_t>((0 - static_cast<std::uint64_t>(product) + half) / divisor);
}

constexpr std::int64_t kMonthlyOne = pow10i(kMonthlyPlaces);
constexpr std::int64_t kPercentOne = pow10i(AssumptionPercent::kFracDigits);

}  // namespace

std::vector<CashFlowRow> projectCashFlows(const std::vector<ScheduledPeriod>& schedule, std::int64_t amount,
                                          const ScenarioRates& rates) {
  const int final = static_cast<int>(schedule.size());
  // every period's row, and `lag` more for the recoveries still to come after the last payment; a row's recovery
  // is added as its default is made, so it is whole by the time its period is reached
  std::vector<CashFlowRow> rows(schedule.size() + static_cast<std::size_t>(rates.lag));
  std::int64_t balance = amount, scheduledBefore = amount;
  int paid = 0;
  for (int t = 1; t <= final && balance != 0; ++t) {
    const ScheduledPeriod& s = schedule[static_cast<std::size_t>(t - 1)];
    const std::int64_t defaulted = rounded(balance, rates.mdrAt(t).units(), kMonthlyOne);
    const std::int64_t performing = balance - defaulted;
    if (scheduledBefore <= 0) break;  // a schedule that ends before its final row: nothing to hold it by
    CashFlowRow& r = rows[static_cast<std::size_t>(t - 1)];
    r.period = t;
    r.defaulted = defaulted;
    // the schedule held by the share still performing, in one quotient each (the schedule itself while all of it is)
    const bool whole = performing == scheduledBefore;
    r.scheduledPrincipal = t == final ? performing
                           : whole    ? s.principal + s.extra
                                      : rounded(s.principal + s.extra, performing, scheduledBefore);
    r.interest = whole ? s.interest : rounded(s.interest, performing, scheduledBefore);
    r.fee = rounded(performing, rates.feeAt(t).units(), 1200 * kPercentOne);
    r.prepaid = rounded(performing - r.scheduledPrincipal, rates.smmAt(t).units(), kMonthlyOne);
    r.balance = performing - r.scheduledPrincipal - r.prepaid;
    r.loss = rounded(defaulted, rates.severityAt(t).units(), 100 * kPercentOne);
    r.scheduledPayment = r.scheduledPrincipal + r.interest;
    rows[static_cast<std::size_t>(t - 1 + rates.lag)].recovery += defaulted - r.loss;
    r.cashFlow = r.scheduledPrincipal + r.prepaid + r.interest - r.fee + r.recovery;
    balance = r.balance;
    scheduledBefore = s.balance;
    paid = t;
  }
  // the recoveries still to come after the last payment, to the last one that is not 0
  std::size_t end = rows.size();
  while (end > static_cast<std::size_t>(paid) && rows[end - 1].recovery == 0) --end;
  rows.resize(end);
  for (std::size_t k = static_cast<std::size_t>(paid); k < end; ++k) {
    rows[k].period = static_cast<int>(k) + 1;
    rows[k].cashFlow = rows[k].recovery;
  }
  return rows;
}

}  // namespace kv::loan
