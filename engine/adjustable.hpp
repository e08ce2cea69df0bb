#pragma once
/// The adjustable-rate projection: its preparations, its state during a schedule, and its payment figure.

#include "level_payment.hpp"
#include "loan_call.hpp"
#include "schedule_run.hpp"

namespace kv::engine {

struct ScheduleResult;

/// The projection's state during one schedule run. Its defaults also serve a loan that is not adjustable
/// when its balance passes the ceiling.
struct AdjustableState {
  Months nextRateChange;
  Months nextPaymentChange;
  Rate rateStep;
  Rate rateCeiling;
  Money paymentCap = kAllNines;
  Money maxBalance = kAllNines;
  bool rateFinal = false;
  bool paymentFinal = false;
  Rate lastChangeRate;
  std::size_t pathRow = 0;  // the rate path's last row
  PowerChain powers;        // the payment changes' powers: after the last rate change they are all at one rate
};

/// A step, buydown or interest-only-then-step loan that becomes adjustable: its step rows are rewritten.
void prepareStepThenAdjust(LoanCall& call);

/// Schedule set-up of the projection: caps, ceilings, the first row of the rate path.
void adjustableSetUp(AdjustableState& state, LoanCall& call);

/// The rate change and then the payment change due in this period.
void adjustableChanges(AdjustableState& state, LoanCall& call, ScheduleRun& run);

/// The first period after `period` at which adjustableChanges() may change the rate or the payment; 0 when none.
inline std::int64_t nextChange(const AdjustableState& state, std::int64_t period) {
  std::int64_t next = 0;
  for (const Months change : {state.nextRateChange, state.nextPaymentChange})
    if (change.units() > period && (next == 0 || change.units() < next)) next = change.units();
  return next;
}

/// The balance would pass its ceiling: the full payment, then rate and payment fixed for good.
void negativeAmortization(AdjustableState& state, LoanCall& call, ScheduleRun& run);

/// The payment at the first payment change if the rate rose by its cap, reported with the annual rate.
Money adjustablePaymentFigure(const LoanCall& call, const ScheduleResult& schedule);

}  // namespace kv::engine
