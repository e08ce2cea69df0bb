#include "loan/cashflows.hpp"

#include "decimal/int128.hpp"
#include "decimal/rounding.hpp"

#include <algorithm>

namespace kv::loan {

namespace {

// every figure here is at most 10^10 cents and every rate 10^11 units: products fit 128 bits with room
std::int64_t rounded(Int128 x, Int128 d) { return static_cast<std::int64_t>(roundedQuotient(x, d)); }

constexpr Int128 kMonthlyOne = pow10i(kMonthlyPlaces);
constexpr Int128 kPercentOne = pow10i(AssumptionPercent::kFracDigits);

}  // namespace

std::vector<CashFlowRow> projectCashFlows(const std::vector<ScheduledPeriod>& schedule, std::int64_t amount,
                                          const ScenarioRates& rates) {
  std::vector<CashFlowRow> rows;
  std::vector<std::int64_t> recoveries;  // recoveries[k]: what comes in period k + 1
  std::int64_t balance = amount, scheduledBefore = amount;
  const int final = static_cast<int>(schedule.size());
  for (int t = 1; t <= final && balance != 0; ++t) {
    const ScheduledPeriod& s = schedule[static_cast<std::size_t>(t - 1)];
    CashFlowRow r;
    r.period = t;
    r.defaulted = rounded(Int128{balance} * rates.mdrAt(t).units(), kMonthlyOne);
    const std::int64_t performing = balance - r.defaulted;
    if (scheduledBefore <= 0) break;  // a schedule that ends before its final row: nothing to hold it by
    // the schedule held by the share still performing, in one quotient each
    r.scheduledPrincipal = t == final ? performing
                                      : rounded(Int128{s.principal + s.extra} * performing, scheduledBefore);
    r.interest = rounded(Int128{s.interest} * performing, scheduledBefore);
    r.fee = rounded(Int128{performing} * rates.feeAt(t).units(), 1200 * kPercentOne);
    r.prepaid = rounded(Int128{performing - r.scheduledPrincipal} * rates.smmAt(t).units(), kMonthlyOne);
    r.balance = performing - r.scheduledPrincipal - r.prepaid;
    r.loss = rounded(Int128{r.defaulted} * rates.severityAt(t).units(), 100 * kPercentOne);
    r.scheduledPayment = r.scheduledPrincipal + r.interest;
    const std::size_t arrives = static_cast<std::size_t>(t - 1 + rates.lag);
    if (recoveries.size() <= arrives) recoveries.resize(arrives + 1, 0);
    recoveries[arrives] += r.defaulted - r.loss;
    balance = r.balance;
    scheduledBefore = s.balance;
    rows.push_back(r);
  }
  // the recoveries still to come after the last payment
  while (recoveries.size() > rows.size() && recoveries.back() == 0) recoveries.pop_back();
  for (int t = static_cast<int>(rows.size()) + 1; t <= static_cast<int>(recoveries.size()); ++t) {
    CashFlowRow r;
    r.period = t;
    rows.push_back(r);
  }
  for (CashFlowRow& r : rows) {
    const std::size_t k = static_cast<std::size_t>(r.period - 1);
    r.recovery = k < recoveries.size() ? recoveries[k] : 0;
    r.cashFlow = r.scheduledPrincipal + r.prepaid + r.interest - r.fee + r.recovery;
  }
  return rows;
}

}  // namespace kv::loan
