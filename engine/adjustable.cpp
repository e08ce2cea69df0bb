#include "adjustable.hpp"

#include "compute_payment.hpp"
#include "dispatch.hpp"
#include "schedule.hpp"

namespace kv::engine {

namespace rq = request;
namespace st = rq::step_row;

namespace {

bool isZero(const EngineCall& call, const NumberField<Rate>& f) { return call.get(f).isZero(); }

// payment x (1 + percent / 100), rounded half up to cents
Money withPercent(Money payment, Rate percent) {
  const Scaled factor{pow10(5) + Work(percent.units()), 5};
  Money m;
  assignRounded(m, work(payment) * factor);
  return m;
}

Money paymentCapFor(const EngineCall& call, Money payment) {
  return isZero(call, rq::armMaxPaymentChange) ? kAllNines : withPercent(payment, call.get(rq::armMaxPaymentChange));
}

template <class F>
auto stepCell(std::size_t k, F f) {
  return rq::stepRows.at(k, f);
}

Months remainingPeriods(const EngineCall& call, const ScheduleRun& run) {
  Months m = call.savedTerm;
  addTo(m, Months::fromUnits(1));
  subtractFrom(m, run.period);
  return m;
}

// An upward path moves by the step within the ceiling; a downward one falls by at most the decrease cap
// and never below the floor.
Rate nextRate(const EngineCall& call, const ScheduleRun& run) {
  const Rate alt = call.get(rq::altRate);
  Rate rate = run.currentRate;
  if (run.rateStep.isNegative()) {
    Rate fall = Rate::fromUnits(-run.rateStep.units());
    const Rate cap = call.get(rq::armRateDecreaseCap);
    if (!cap.isZero() && cap < fall) fall = cap;
    subtractFrom(rate, fall);
    if (!alt.isZero() && rate < alt) rate = alt;
    const Rate floor = call.get(rq::armMinRate);
    if (!floor.isZero() && rate < floor) rate = floor;
    return rate;
  }
  addTo(rate, run.rateStep);
  if (rate > run.rateCeiling) rate = run.rateCeiling;
  if (!alt.isZero() && rate > alt) rate = alt;
  return rate;
}

bool atFinalRate(const EngineCall& call, const ScheduleRun& run) {
  const Rate rate = run.currentRate;
  if (rate == call.get(rq::altRate)) return true;
  // an upward path ends at the maximum rate, a downward one at its floor (a note rate equal to the maximum
  // must not hold a falling rate where it starts)
  if (!run.rateStep.isNegative()) return rate == call.get(rq::armMaxRate);
  return !isZero(call, rq::armMinRate) && rate == call.get(rq::armMinRate);
}

void rateChange(EngineCall& call, ScheduleRun& run) {
  if (atFinalRate(call, run)) run.rateFinal = true;
  if (run.rateFinal) return;

  const Rate rate = nextRate(call, run);
  run.currentRate = rate;
  call.set(rq::noteRate, rate);

  run.rateCeiling = rate;
  addTo(run.rateCeiling, call.get(rq::armRateIncreaseCap));
  if (!isZero(call, rq::armMaxRate) && run.rateCeiling > call.get(rq::armMaxRate)) run.rateCeiling = call.get(rq::armMaxRate);
  addTo(run.nextRateChange, call.get(rq::armRateFrequency));

  // the rate path, for the program to show
  const std::size_t p = run.stepRowIndex;
  ++run.stepRowIndex;
  if (run.stepRowIndex > rq::stepRows.count) {
    call.set(stepCell(rq::stepRows.count, st::rateMonths), Months{});
    return;
  }
  const std::size_t k = run.stepRowIndex;
  const Months months = remainingPeriods(call, run);
  call.set(stepCell(k, st::rate), rate);
  call.set(stepCell(k, st::rateMonths), months);
  call.set(stepCell(k, st::amortMonths), months);
  call.setChar(stepCell(k, st::basis), 'R');
  Months earlier = call.get(stepCell(p, st::rateMonths));
  subtractFrom(earlier, months);
  call.set(stepCell(p, st::rateMonths), earlier);
}

void paymentChange(EngineCall& call, ScheduleRun& run) {
  if (run.paymentFinal) return;
  const bool unchangedBiweekly = call.savedType == 'B' && run.currentRate == run.lastChangeRate;
  if (!unchangedBiweekly) {
    run.lastChangeRate = run.currentRate;
    call.set(rq::loanAmount, run.balance);
    call.set(rq::payment, Money{});
    call.set(rq::gpmVariant, UDecimal<1, 0>{});
    call.setChar(rq::loanType, '0');
    call.set(rq::termMonths, as<Term>(remainingPeriods(call, run)));

    // the payment in force is the schedule's own; the payment step only proposes one
    const Money inForce = call.currentPayment;
    computePayment(call);
    const Money proposed = call.get(rq::payment);
    call.currentPayment = inForce;

    Money difference;
    assign(difference, work(proposed) - work(inForce));
    const bool changes = proposed != inForce;
    if (changes && (difference.units() >= 100 || difference.units() <= -100)) {
      call.currentPayment = proposed;
      nextStreamRow(call);
      if (call.currentPayment > run.paymentCap) call.currentPayment = run.paymentCap;
    } else {
      if (changes) call.set(rq::payment, inForce);
      if (run.rateFinal) run.paymentFinal = true;
    }
  }
  addTo(run.nextPaymentChange, call.get(rq::armPaymentFrequency));
  if (!isZero(call, rq::armMaxPaymentChange)) run.paymentCap = withPercent(call.currentPayment, call.get(rq::armMaxPaymentChange));
}

}  // namespace

void adjustableSetUp(EngineCall& call, ScheduleRun& run) {
  if (isZero(call, rq::altRate)) call.set(rq::altRate, call.get(rq::noteRate));
  if (call.get(rq::altMonths).isZero()) {
    call.set(rq::altMonths, call.get(rq::armRateFrequency));
    if (call.get(rq::altMonths).isZero()) call.set(rq::altMonths, as<Months>(call.get(rq::termMonths)));
  }
  run.nextPaymentChange = call.get(rq::armFirstPaymentChange);
  run.paymentCap = paymentCapFor(call, call.currentPayment);
  if (!call.get(rq::armMaxBalance).isZero()) {
    assignRounded(run.maxBalance,
                  divide(work(call.get(rq::loanAmount)) * work(call.get(rq::armMaxBalance)), whole(100), 2, Rounding::HalfUp));
  }
  run.nextRateChange = call.get(rq::altMonths);

  const Rate note = call.get(rq::noteRate);
  const Rate alt = call.get(rq::altRate);
  const Rate maxRate = call.get(rq::armMaxRate);
  run.rateCeiling = note;
  addTo(run.rateCeiling, call.get(rq::armRateIncreaseCap));
  if (run.rateCeiling > maxRate && !maxRate.isZero()) run.rateCeiling = maxRate;
  if (run.rateCeiling == note && !alt.isZero()) run.rateCeiling = alt;
  if (run.rateCeiling > alt && !alt.isZero()) run.rateCeiling = alt;

  run.rateStep = Rate{};
  if (!alt.isZero()) assign(run.rateStep, work(alt) - work(note));
  if (run.nextPaymentChange.isZero()) run.nextPaymentChange = run.nextRateChange;
  if (maxRate.isZero()) call.set(rq::armMaxRate, run.rateCeiling);
  run.lastChangeRate = note;

  run.stepRowIndex = 1;
  const Months term = as<Months>(call.get(rq::termMonths));
  call.set(stepCell(1, st::rate), note);
  call.set(stepCell(1, st::rateMonths), term);
  call.set(stepCell(1, st::amortMonths), term);
  call.setChar(stepCell(1, st::basis), ' ');
}

void adjustableChanges(EngineCall& call, ScheduleRun& run) {
  if (!isAdjustable(call.getChar(rq::adjustableFlag))) return;
  if (run.period == run.nextRateChange) rateChange(call, run);
  if (run.period == run.nextPaymentChange) paymentChange(call, run);
}

void negativeAmortization(EngineCall& call, ScheduleRun& run) {
  run.paymentCap = kAllNines;
  run.maxBalance = kAllNines;
  run.paymentFinal = false;
  paymentChange(call, run);
  run.paymentFinal = true;
  run.rateFinal = true;
}

void prepareStepThenAdjust(EngineCall& call) {
  // the steps carry the adjustment themselves; the projection does not run
  call.setChar(rq::adjustableFlag, ' ');
  const std::int64_t first = call.get(rq::altMonths).units();
  if (first < 1) return;
  const std::int64_t t = first - 1;

  std::int64_t sum = 0;
  std::size_t fill = 0;
  for (std::size_t k = 1; k <= rq::stepRows.count; ++k) {
    const std::int64_t months = call.get(stepCell(k, st::rateMonths)).units();
    if (months == 0) {
      if (sum < t && k > 1) call.set(stepCell(k - 1, st::rateMonths), Months::fromUnits(call.get(stepCell(k - 1, st::rateMonths)).units() + t - sum));
      fill = k;
      break;
    }
    sum += months;
    // the cut lands where the months reach the first change, so no step is left with no months
    if (sum >= t) {
      call.set(stepCell(k, st::rateMonths), Months::fromUnits(months - (sum - t)));
      fill = k + 1;
      break;
    }
  }
  if (fill == 0 || fill > rq::stepRows.count) return;

  const Months rest = Months::fromUnits(call.get(rq::termMonths).units() - t);
  call.set(stepCell(fill, st::rate), call.get(rq::altRate));
  call.set(stepCell(fill, st::rateMonths), rest);
  call.set(stepCell(fill, st::amortMonths), rest);
  call.setChar(stepCell(fill, st::basis), 'R');
  for (std::size_t k = fill + 1; k <= rq::stepRows.count; ++k) {
    call.set(stepCell(k, st::rate), Rate{});
    call.set(stepCell(k, st::rateMonths), Months{});
    call.set(stepCell(k, st::amortMonths), Months{});
    call.setChar(stepCell(k, st::basis), ' ');
  }
}

void prepareBiweeklyAdjustable(EngineCall& call) {
  const char flag = call.getChar(rq::adjustableFlag);
  call.setChar(rq::adjustableFlag, ' ');
  call.set(rq::payment, Money{});
  computePayment(call);
  call.savedPayment = call.get(rq::payment);
  generateSchedule(call);
  call.setChar(rq::adjustableFlag, flag);

  std::int64_t payments = 0;
  for (std::size_t k = 1; k <= rq::paymentStream.count; ++k)
    payments += call.get(rq::paymentStream.at(k, rq::stream_row::count)).units();
  call.set(rq::termMonths, Term::fromUnits(payments));
  call.savedTerm = as<Months>(call.get(rq::termMonths));
  clearScheduleResults(call.rec);
}

}  // namespace kv::engine
