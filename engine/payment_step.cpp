#include "payment_step.hpp"

#include "compute_payment.hpp"
#include "graduated.hpp"

namespace kv::engine {

bool deferralDue(const LoanCall& call) {
  return !paysInterestOnly(call.type) && call.type != LoanType::Equal && call.request.hasPlanCode("S3") &&
         !call.deferralApplied;
}

// Does not test deferralApplied itself, so ask deferralDue first: a second run would shorten and
// grow the loan again.
void deferOnce(LoanCall& call, Term& term, Money& amount) {
  call.deferralApplied = true;
  subtractFrom(term, UDecimal<2, 0>::fromUnits(36));
  // 1 + 3 x rate / 100, with the rate's three fraction digits becoming five
  const Scaled growth{pow10(5) + 3 * Work(call.noteRate.units()), 5};
  // At 8.000 percent the rate's units are 8000, so growth is 1.24000 and 1000.00 becomes 1240.00.
  amount = as<Money>(work(amount) * growth);
  if (call.balloonDefaulted) {
    call.balloon = term;
    call.scheduleLength = as<Months>(work(term));
    // The cap leaves term alone, so the payment is still worked out over its full length.
    if (term.units() > kMaxPeriods) {
      call.scheduleLength = Months::fromUnits(kMaxPeriods);
      call.balloon = Term::fromUnits(kMaxPeriods);
    }
  }
}

void paymentStep(LoanCall& call) {
  if (paysInterestOnly(call.type)) {
    call.payment = interestOnlyPayment(call.amount, call.noteRate);
    call.currentPayment = call.payment;
    return;
  }
  if (call.type != LoanType::Equal) {
    if (deferralDue(call)) deferOnce(call, call.term, call.amount);
    call.plan = graduatedPlanFor(call.plan, call.gpmVariant);
    if (call.plan > '0') {
      call.payment =
          graduatedFirstPayment(call.graduated, call.services, call.plan, call.amount, call.noteRate, call.term);
      call.currentPayment = call.payment;
      return;
    }
  }
  // a loan of step rows changes to the first step's rate before its first period: that rate's powers are formed
  // beside the note rate's, and kept for the step changes
  PowerChain* powers = nullptr;
  if (usesStepRows(call.type) && call.type != LoanType::InterestThenStep) {
    call.stepPowers.ahead = call.steps[0].rate;
    powers = &call.stepPowers;
  }
  const std::int64_t cents =
      computePaymentCents(PaymentAsk{call.type, call.noteRate, call.term, call.amount, call.altRate, call.payment,
                                     !isBlankFlag(call.flag), powers, call.request.forms});
  if (cents >= Money::kModulus || cents <= -Money::kModulus) call.paymentPastItsField = cents;
  call.payment = Money::fromUnits(cents);
  call.currentPayment = call.payment;
}

}  // namespace kv::engine
