#pragma once
/// Growing equity, EQUAL and buydown loans, each with its own state, at their points of the period loop.

#include "loan_call.hpp"
#include "schedule_run.hpp"

namespace kv::engine {

/// EQUAL: the qualifying payment steps up yearly toward the full payment.
struct EqualState {
  bool active = false;
  Months change;  // the next period of a step
  Money qualifying;
  Money floor;  // interest only on the loan amount
};

/// EQUAL set-up, before the first period: the qualifying terms are taken and cleared from the loan.
EqualState equalSetUp(LoanCall& call);

/// EQUAL: the yearly step of the qualifying payment toward the full payment.
void equalPaymentChange(EqualState& state, LoanCall& call, ScheduleRun& run);

/// The first period after `period` at which equalPaymentChange() may change the payment; 0 when none comes.
inline std::int64_t nextChange(const EqualState& state, std::int64_t period) {
  return state.active && state.change.units() > period ? state.change.units() : 0;
}

/// Growing equity: 7 % more every twelve periods past the limit.
struct GrowingEquityState {
  std::uint16_t limit = 72;
};

void growingEquityIncrease(GrowingEquityState& state, LoanCall& call, ScheduleRun& run);

/// The first period at which growingEquityIncrease() raises the payment.
inline std::int64_t nextChange(const GrowingEquityState& state, std::int64_t /*period*/) { return state.limit + 1; }

/// Buydown: the borrower's subsidy of each period while the note-rate terms are in force.
struct BuydownState {
  Money subsidy;
};

/// After a step's payment is known: the subsidy, and the note-rate payment and rate in force.
void buydownStep(BuydownState& state, LoanCall& call, ScheduleRun& run);

/// The period's subsidy comes off the interest and the payment its row shows, and is totalled.
void buydownPeriod(const BuydownState& state, ScheduleRow& row, Money& subsidyTotal);

}  // namespace kv::engine
