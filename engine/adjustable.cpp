#include "adjustable.hpp"

#include "compute_payment.hpp"
#include "payment_step.hpp"

namespace kv::engine {

namespace {

// payment x (1 + percent / 100), rounded half up to cents; the product (at most nine digits by six) fits 64 bits
Money withPercent(Money payment, Rate percent) {
  return Money::fromUnits(roundedQuotient(payment.units() * (100000 + percent.units()), 100000));
}

Months remainingPeriods(const LoanCall& call, const ScheduleRun& run) {
  Months m = call.savedTerm;
  addTo(m, Months::fromUnits(1));
  subtractFrom(m, run.period);
  return m;
}

// An upward path moves by the step within the ceiling; a downward one falls by at most the decrease cap
// and never below the floor.
Rate nextRate(const AdjustableState& state, const LoanCall& call, const ScheduleRun& run) {
  const Rate alt = call.altRate;
  const AdjustableTerms& arm = call.request.arm;
  Rate rate = run.currentRate;
  if (state.rateStep.isNegative()) {
    Rate fall = Rate::fromUnits(-state.rateStep.units());
    const Rate cap = arm.rateDecreaseCap;
    if (!cap.isZero() && cap < fall) fall = cap;
    subtractFrom(rate, fall);
    if (!alt.isZero() && rate < alt) rate = alt;
    const Rate floor = arm.minRate;
    if (!floor.isZero() && rate < floor) rate = floor;
    return rate;
  }
  addTo(rate, state.rateStep);
  if (rate > state.rateCeiling) rate = state.rateCeiling;
  if (!alt.isZero() && rate > alt) rate = alt;
  return rate;
}

bool atFinalRate(const AdjustableState& state, const LoanCall& call, const ScheduleRun& run) {
  const Rate rate = run.currentRate;
  if (rate == call.altRate) return true;
  // an upward path ends at the maximum rate, a downward one at its floor (a note rate equal to the maximum
  // must not hold a falling rate where it starts)
  if (!state.rateStep.isNegative()) return rate == call.maxRate;
  return !call.request.arm.minRate.isZero() && rate == call.request.arm.minRate;
}

void rateChange(AdjustableState& state, LoanCall& call, ScheduleRun& run) {
  if (atFinalRate(state, call, run)) state.rateFinal = true;
  if (state.rateFinal) return;

  const Rate rate = nextRate(state, call, run);
  run.currentRate = rate;
  call.noteRate = rate;

  state.rateCeiling = rate;
  addTo(state.rateCeiling, call.request.arm.rateIncreaseCap);
  if (!call.maxRate.isZero() && state.rateCeiling > call.maxRate) state.rateCeiling = call.maxRate;
  addTo(state.nextRateChange, call.request.arm.rateFrequency);

  // the rate path, for the program to show
  const std::size_t p = state.pathRow;
  ++state.pathRow;
  if (state.pathRow > kStepRows) {
    call.steps[kStepRows - 1].rateMonths = Months{};
    call.restated.steps[kStepRows - 1].rateMonths = true;
    return;
  }
  const std::size_t k = state.pathRow;
  const Months months = remainingPeriods(call, run);
  call.steps[k - 1] = StepRow{rate, months, months, 'R'};
  call.restated.steps[k - 1].all();
  subtractFrom(call.steps[p - 1].rateMonths, months);
}

void paymentChange(AdjustableState& state, LoanCall& call, ScheduleRun& run) {
  if (state.paymentFinal) return;
  const bool unchangedBiweekly = isBiweekly(call.type) && run.currentRate == state.lastChangeRate;
  if (!unchangedBiweekly) {
    state.lastChangeRate = run.currentRate;
    // the payment that amortizes the balance over the periods left at the rate in force; a graduated plan
    // ends here, and add-on weights and EQUAL steps count from these periods from now on
    call.plan = '0';
    call.gpmVariant = UDecimal<1, 0>{};
    call.term = as<Term>(remainingPeriods(call, run));
    Term term = call.term;
    Money amount = run.balance;
    if (deferralDue(call)) {
      deferOnce(call, term, amount);
      call.term = term;
    }
    const Money inForce = call.currentPayment;
    // the rate the next change brings, while one is to come: its powers are formed beside this payment's
    state.powers.ahead = state.rateFinal ? Rate{} : nextRate(state, call, run);
    const Money proposed = computePayment(PaymentAsk{call.type, call.noteRate, term, amount, call.altRate, Money{},
                                                     !isBlankFlag(call.flag), &state.powers, call.request.forms});

    // as the field holds it: the low nine digits of the difference, its sign kept
    const Money difference = Money::fromUnits(proposed.units() - inForce.units());
    const bool changes = proposed != inForce;
    const bool large = difference.units() >= 100 || difference.units() <= -100;
    call.payment = changes && !large ? inForce : proposed;
    if (changes && large) {
      call.currentPayment = proposed;
      run.nextStreamRow();
      if (call.currentPayment > state.paymentCap) call.currentPayment = state.paymentCap;
    } else if (state.rateFinal) {
      state.paymentFinal = true;
    }
  }
  addTo(state.nextPaymentChange, call.request.arm.paymentFrequency);
  if (!call.request.arm.maxPaymentChange.isZero())
    state.paymentCap = withPercent(call.currentPayment, call.request.arm.maxPaymentChange);
}

}  // namespace

void adjustableSetUp(AdjustableState& state, LoanCall& call) {
  const AdjustableTerms& arm = call.request.arm;
  if (call.altRate.isZero()) {
    call.altRate = call.noteRate;
    call.restated.altRate = true;
  }
  if (call.altMonths.isZero()) {
    call.restated.altMonths = true;
    call.altMonths = arm.rateFrequency;
    if (call.altMonths.isZero()) call.altMonths = as<Months>(call.term);
  }
  state.nextPaymentChange = arm.firstPaymentChange;
  state.paymentCap = arm.maxPaymentChange.isZero() ? kAllNines : withPercent(call.currentPayment, arm.maxPaymentChange);
  if (!arm.maxBalance.isZero()) {
    assignRounded(state.maxBalance, divide(work(call.amount) * work(arm.maxBalance), whole(100), 2, Rounding::HalfUp));
  }
  state.nextRateChange = call.altMonths;

  const Rate note = call.noteRate;
  const Rate alt = call.altRate;
  const Rate maxRate = call.maxRate;
  state.rateCeiling = note;
  addTo(state.rateCeiling, arm.rateIncreaseCap);
  if (state.rateCeiling > maxRate && !maxRate.isZero()) state.rateCeiling = maxRate;
  if (state.rateCeiling == note && !alt.isZero()) state.rateCeiling = alt;
  if (state.rateCeiling > alt && !alt.isZero()) state.rateCeiling = alt;

  state.rateStep = Rate{};
  if (!alt.isZero()) assign(state.rateStep, work(alt) - work(note));
  if (state.nextPaymentChange.isZero()) state.nextPaymentChange = state.nextRateChange;
  if (maxRate.isZero()) {
    call.maxRate = state.rateCeiling;
    call.restated.maxRate = true;
  }
  state.lastChangeRate = note;

  state.pathRow = 1;
  const Months term = as<Months>(call.term);
  call.steps[0] = StepRow{note, term, term, ' '};
  call.restated.steps[0].all();
}

void adjustableChanges(AdjustableState& state, LoanCall& call, ScheduleRun& run) {
  if (!isAdjustable(call.flag)) return;
  // a change after the last period of the term has no periods left to change: it changes nothing
  if (remainingPeriods(call, run).units() <= 0) return;
  if (run.period == state.nextRateChange) rateChange(state, call, run);
  if (run.period == state.nextPaymentChange) paymentChange(state, call, run);
}

void negativeAmortization(AdjustableState& state, LoanCall& call, ScheduleRun& run) {
  state.paymentCap = kAllNines;
  state.maxBalance = kAllNines;
  state.paymentFinal = false;
  paymentChange(state, call, run);
  state.paymentFinal = true;
  state.rateFinal = true;
}

void prepareStepThenAdjust(LoanCall& call) {
  // the steps carry the adjustment themselves; the projection does not run
  call.flag = ' ';
  const std::int64_t first = call.altMonths.units();
  if (first < 1) return;
  const std::int64_t t = first - 1;
  // a first change after the term never comes: the steps stay as they are
  if (t >= call.term.units()) return;

  std::int64_t sum = 0;
  std::size_t fill = 0;
  for (std::size_t k = 1; k <= kStepRows; ++k) {
    const std::int64_t months = call.steps[k - 1].rateMonths.units();
    if (months == 0) {
      if (sum < t && k > 1) {
        Months& before = call.steps[k - 2].rateMonths;
        before = Months::fromUnits(before.units() + t - sum);
        call.restated.steps[k - 2].rateMonths = true;
      }
      fill = k;
      break;
    }
    sum += months;
    // the cut lands where the months reach the first change, so no step is left with no months
    if (sum >= t) {
      const std::int64_t kept = months - (sum - t);
      // a first change at the first period leaves nothing of the first step: the adjustable row replaces it
      if (kept == 0) {
        fill = k;
        break;
      }
      call.steps[k - 1].rateMonths = Months::fromUnits(kept);
      call.restated.steps[k - 1].rateMonths = true;
      fill = k + 1;
      break;
    }
  }
  if (fill == 0 || fill > kStepRows) return;

  const Months rest = Months::fromUnits(call.term.units() - t);
  for (std::size_t k = fill; k <= kStepRows; ++k) {
    call.steps[k - 1] = k == fill ? StepRow{call.altRate, rest, rest, 'R'} : StepRow{};
    call.restated.steps[k - 1].all();
  }
}

Money adjustablePaymentFigure(const LoanCall& call, const ScheduleResult& schedule) {
  Rate increase = call.request.arm.rateIncreaseCap;
  if (increase.units() <= 0) {
    const Rate alt = call.altRate;
    if (alt > call.savedRate) assign(increase, work(alt) - work(call.savedRate));
    else increase = Rate::fromUnits(1000);
  }
  Rate rate = call.savedRate;
  addTo(rate, increase);
  const std::int64_t first = call.request.arm.firstPaymentChange.units();
  const std::int64_t termLeft = call.term.units() - first;
  const Term term = Term::fromUnits(termLeft < 0 ? -termLeft : termLeft);
  std::int64_t row = first <= 0 ? 1 : first;
  if (row > kMaxPeriods) row = kMaxPeriods;
  return levelPaymentFor(call.request.forms, call.type, !isBlankFlag(call.flag), rate, term, schedule.row(row).balance);
}

}  // namespace kv::engine
