/*
 * Moves the payment in force at fixed points of the period loop. The EQUAL and growing-equity
 * steps run before a period's interest is worked out, so its principal already reflects the new
 * payment. The buydown instead amortises on one payment and takes the subsidy off the finished
 * row.
 */
#include "special_loans.hpp"

#include "compute_payment.hpp"

namespace kv::engine {

EqualState equalSetUp(LoanCall& call) {
  EqualState s;
  s.qualifying = call.payment;
  s.change = call.altMonths;
  s.active = true;
  s.floor = interestOnlyPayment(call.amount, call.noteRate);
  // Cleared only after the state has copied them; the restated flags mark both inputs as changed.
  call.altRate = Rate{};
  call.altMonths = Months{};
  call.restated.altRate = call.restated.altMonths = true;
  if (s.floor > call.currentPayment) call.currentPayment = s.floor;
  return s;
}

void equalPaymentChange(EqualState& state, LoanCall& call, ScheduleRun& run) {
  // Matched exactly, so a quiet stretch must stop before this period.
  if (!state.active || run.period != state.change) return;
  addTo(state.change, Months::fromUnits(12));
  assignRounded(state.qualifying, divide(work(state.qualifying) * whole(1075), whole(1000), 2, Rounding::HalfUp));
  // Still under the floor: the payment stays there and no stream row starts.
  if (state.qualifying < state.floor) {
    call.currentPayment = state.floor;
    return;
  }
  run.nextStreamRow();
  // Counts the current period: term 360 at period 13 leaves 348.
  Term remaining = call.term;
  subtractFrom(remaining, run.period);
  addTo(remaining, Months::fromUnits(1));
  const Money full =
      levelPaymentFor(call.request.forms, call.type, !isBlankFlag(call.flag), call.noteRate, remaining, run.balance);
  if (state.qualifying < full) {
    call.currentPayment = state.qualifying;
  } else {
    state.active = false;
    call.currentPayment = full;
  }
}

void growingEquityIncrease(GrowingEquityState& state, LoanCall& call, ScheduleRun& run) {
  // From limit 72 the raises fall in periods 73, 85, 97.
  if (run.period.units() <= state.limit) return;
  state.limit = static_cast<std::uint16_t>(state.limit + 12);
  if (run.streamCount.units() >= static_cast<std::int64_t>(kStreamRows)) {
    call.services.console("APRSUB ... GEM LOAN EXCEEDED 12 CHANGES");
  }
  // With twelve rows used this stays on row 12, yet the payment still rises.
  run.nextStreamRow();
  assignRounded(call.currentPayment, divide(work(call.currentPayment) * whole(107), whole(100), 2, Rounding::HalfUp));
}

void buydownStep(BuydownState& state, LoanCall& call, ScheduleRun& run) {
  state.subsidy = Money{};
  // Taken before the step's payment is overwritten below.
  assign(state.subsidy, work(call.buydownPayment) - work(call.currentPayment));
  call.currentPayment = call.buydownPayment;
  run.currentRate = call.buydownRate;
}

// Principal and balance stay untouched.
void buydownPeriod(const BuydownState& state, ScheduleRow& row, Money& subsidyTotal) {
  subtractFrom(row.interest, state.subsidy);
  subtractFrom(row.payment, state.subsidy);
  addTo(subsidyTotal, state.subsidy);
}

}  // namespace kv::engine
