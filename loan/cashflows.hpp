#pragma once
/// A loan's projected cash flows: its own schedule (adjustable rates, extras, balloons and all) held by the share
/// of the loan still performing, with prepayments, defaults, losses, recoveries and the servicing fee.
///
/// Period t, from the balance B at its start (the loan amount at first) and the schedule's balance S before it:
///   defaulted  = B * MDR(t)                                   rounded to the cent
///   performing = B - defaulted
///   scheduled principal = (schedule's principal + extra) * performing / S, rounded; in the schedule's final
///              period the whole performing balance
///   interest   = schedule's interest * performing / S          rounded
///   fee        = performing * fee(t) / 1200                    rounded (fee a percent a year)
///   prepaid    = (performing - scheduled principal) * SMM(t)   rounded: extras are paid before prepayments
///   balance    = performing - scheduled principal - prepaid
///   loss       = defaulted * severity(t) / 100                 rounded; the recovery, defaulted - loss, comes
///              `lag` periods later (in the same period at lag 0)
///   scheduled payment = scheduled principal + interest; cash flow = scheduled principal + prepaid + interest
///              - fee + the recovery coming in the period
/// Every rounding is to the cent, half away from zero, from the exact product or quotient. The defaulted balance
/// pays no interest. At 0 % prepayment and 0 % default the rows are the schedule's. The rows end with the
/// schedule, or earlier once the balance is 0, and go on while a recovery is to come.

#include "loan/cashflow_assumptions.hpp"

#include <cstdint>
#include <vector>

namespace kv::loan {

/// One period of the schedule a projection follows, in cents.
struct ScheduledPeriod {
  std::int64_t principal = 0, interest = 0, extra = 0, balance = 0;
};

/// One period of projected cash flows, in cents.
struct CashFlowRow {
  int period = 0;
  std::int64_t scheduledPayment = 0, scheduledPrincipal = 0, interest = 0, prepaid = 0, defaulted = 0, loss = 0,
               recovery = 0, fee = 0, balance = 0, cashFlow = 0;
  friend bool operator==(const CashFlowRow&, const CashFlowRow&) = default;
};

/// The cash flows of a loan of `amount` cents whose schedule is `schedule` (periods 1 to its final period, the
/// last with balance 0), under the scenario's rates.
std::vector<CashFlowRow> projectCashFlows(const std::vector<ScheduledPeriod>& schedule, std::int64_t amount,
                                          const ScenarioRates& rates);

}  // namespace kv::loan
