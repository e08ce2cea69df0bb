/*
 * Turns one loan request into a payment, a schedule and an annual percentage rate, with a LoanCall
 * as the working state that the steps read and change in turn. Blank balloon, step and insurance
 * terms are filled first, since the later steps run on them. The terms the payment step leaves are
 * then saved, and the rate, amount and payment handed back come from these copies. A payment too
 * large for its field ends the run before any schedule.
 */
#include "compute_loan.hpp"

#include "adjustable.hpp"
#include "apr.hpp"
#include "figure_line.hpp"
#include "loan_call.hpp"
#include "payment_step.hpp"
#include "schedule.hpp"

namespace kv::engine {

namespace {

// With no balloon the schedule runs the whole term, and either way it is cut at kMaxPeriods. With
// a limit of 700, a term of 720 and no balloon leave scheduleLength and balloon at 700, while
// call.term stays 720.
void setBalloon(LoanCall& call) {
  if (call.balloon.isZero()) {
    call.scheduleLength = as<Months>(call.term);
    call.balloon = call.term;
    call.balloonDefaulted = true;
  } else {
    call.scheduleLength = as<Months>(call.balloon);
  }
  if (call.scheduleLength.units() > kMaxPeriods) {
    call.scheduleLength = Months::fromUnits(kMaxPeriods);
    call.balloon = Term::fromUnits(kMaxPeriods);
  }
}

void completeStepRows(LoanCall& call) {
  for (std::size_t k = 1; k <= kStepRows; ++k) {
    StepRow& row = call.steps[k - 1];
    if (k == 1 && row.rate.isZero()) {
      row.rate = call.noteRate;
      call.restated.steps[0].rate = true;
    }
    // Row one takes the loan's term ahead of the general default. If the term is zero too, the row
    // gets 360 below and the term is then read back from it as 360.
    if (k == 1 && row.rateMonths.isZero()) row.rateMonths = as<Months>(call.term);
    if (row.rateMonths.isZero()) row.rateMonths = Months::fromUnits(360);
    if (row.amortMonths.isZero()) row.amortMonths = row.rateMonths;
    if (row.basis != 'R') row.basis = ' ';
  }
  if (call.term.isZero()) call.term = as<Term>(call.steps[0].rateMonths);
  if (call.noteRate.isZero()) call.noteRate = call.steps[0].rate;
}

void completeInsuranceRows(LoanCall& call) {
  const InsuranceRate defaultRate = InsuranceRate::fromUnits(call.request.hasPlanCode("02") ? 5000 : 2500);
  InsuranceRow& first = call.insurance[0];
  if (call.request.insuranceBasis != ' ' && first.rate.isZero() && first.months.isZero())
    first = InsuranceRow{defaultRate, Months::fromUnits(360)};
}

// Bi-weekly adjustable: the plain bi-weekly schedule gives the number of payments the projection runs.
void prepareBiweeklyAdjustable(LoanCall& call, Money& highestBalance) {
  const char flag = call.flag;
  // The flag is blanked and the extras are switched off so that the payments are counted on the
  // plain schedule; both must be set again before the projection runs.
  call.flag = ' ';
  call.payment = Money{};
  paymentStep(call);
  call.savedPayment = call.payment;
  ScheduleResult plain;
  plain.highestBalance = highestBalance;
  call.extrasInForce = false;
  generateSchedule(call, plain);
  call.extrasInForce = true;
  call.flag = flag;

  std::int64_t payments = 0;
  // Stream rows with counts of 600 and 1 give a term of 601 payments.
  for (const StreamRow& row : plain.stream) payments += row.count.units();
  call.term = Term::fromUnits(payments);
  call.restated.termMonths = true;
  call.savedTerm = as<Months>(call.term);
  highestBalance = plain.highestBalance;
}

// Starts from the request as sent, so a change to call.type during the run is not handed back.
LoanRequest returnedRequest(const LoanCall& call) {
  LoanRequest r = call.request;
  r.termMonths = call.term;
  r.balloonMonths = call.balloon;
  r.gpmVariant = call.gpmVariant;
  r.altRate = call.altRate;
  r.altMonths = call.altMonths;
  r.arm.maxRate = call.maxRate;
  r.steps = call.steps;
  r.insurance = call.insurance;
  // the note terms come back as the payment step left them
  r.noteRate = call.savedRate;
  r.loanAmount = call.savedAmount;
  r.payment = call.savedPayment;
  return r;
}

}  // namespace

LoanResult computeLoan(const LoanRequest& request, ServiceCalls& services) {
  LoanCall call(request, services);
  LoanResult result;
  setBalloon(call);
  if (usesStepRows(call.type)) completeStepRows(call);
  // an interest-only-then-step loan whose first rate change comes at its first period has its first row, the
  // interest-only one, replaced by the adjustable row: no interest-only period is left, so it runs as a step loan
  if (call.type == LoanType::InterestThenStep && isAdjustable(call.flag) && call.altMonths.units() == 1 &&
      call.term.units() > 0)
    call.type = LoanType::Step;
  completeInsuranceRows(call);

  if (request.asksPayment()) paymentStep(call);
  // a payment past its field would be handed out with its top digits dropped: the caller is told instead
  if (call.paymentPastItsField != 0) {
    services.console(figureLine("PAYMENT", call.paymentPastItsField));
    // The returned terms keep their defaults here, so a caller must test refused before using
    // them.
    result.refused = true;
    return result;
  }
  if (call.type == LoanType::Buydown) {
    call.buydownPayment = call.payment;
    call.buydownRate = call.noteRate;
  }
  call.savedTerm = as<Months>(call.term);
  call.savedRate = call.noteRate;
  call.savedPayment = call.payment;
  call.savedAmount = call.amount;

  if (usesStepRows(call.type) && isAdjustable(call.flag)) prepareStepThenAdjust(call);
  ScheduleResult& schedule = result.schedule;
  schedule.highestBalance = request.loanAmount;
  // Declared at this level because call.paymentPlan points into it and the schedule is generated
  // after the inner block has closed.
  ScheduleResult equalPlan;
  if (request.asksSchedule()) {
    if (isBiweekly(call.type) && !isBlankFlag(call.flag)) prepareBiweeklyAdjustable(call, schedule.highestBalance);
    if (call.type == LoanType::Equal && !request.extras.empty()) {
      // the EQUAL payments rise on the balance without extras: they shorten the loan, not lower its steps
      LoanCall plain = call;
      plain.extrasInForce = false;
      plain.recordsPlan = true;
      equalPlan.highestBalance = schedule.highestBalance;
      generateSchedule(plain, equalPlan);
      call.paymentPlan = &equalPlan.plan;
    }
    generateSchedule(call, schedule);
  }
  // The percentage rate is worked on the amount saved after the payment step, whatever the
  // schedule run did to the working one.
  call.amount = call.savedAmount;

  if (request.asksRate() && !call.payment.isZero() && !call.noteRate.isZero()) {
    result.annualPercentageRate =
        annualPercentageRate(AprTerms{call.type, call.noteRate, call.amount, request.prepaidFinanceCharge,
                                      request.aprDateFrom, request.aprDateTo, request.insuranceBasis, request.forms},
                             schedule, services);
    if (isAdjustable(call.flag)) schedule.subsidyTotal = adjustablePaymentFigure(call, schedule);
  }

  result.returned = returnedRequest(call);
  result.restated = call.restated;
  return result;
}

LoanResult computeLoan(const LoanRequest& request) {
  NoServices none;
  return computeLoan(request, none);
}

}  // namespace kv::engine
