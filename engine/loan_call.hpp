#pragma once
/// The loan terms in force during one computation; rebuilt on every call, never kept.

#include "graduated.hpp"
#include "level_payment.hpp"
#include "loan_request.hpp"
#include "service_calls.hpp"

namespace kv::engine {

/// What the call sequence has made of the request so far. Each term here is also what comes back in its
/// field; the `saved` values are the terms as they stood after the payment step.
struct LoanCall {
  LoanCall(const LoanRequest& r, ServiceCalls& serviceCalls)
      : request(r), services(serviceCalls), type(r.loanType), term(r.termMonths), balloon(r.balloonMonths),
        noteRate(r.noteRate), amount(r.loanAmount), payment(r.payment), plan(codeOf(r.loanType)),
        gpmVariant(r.gpmVariant), flag(r.adjustableFlag), altRate(r.altRate), altMonths(r.altMonths),
        maxRate(r.arm.maxRate), steps(r.steps), insurance(r.insurance), currentPayment(r.payment) {}

  const LoanRequest& request;
  ServiceCalls& services;
  LoanType type;  // as sent (an interest-only period replaced whole leaves a step loan): every type test reads it

  Term term;  // a three-year deferment shortens it; a payment change counts from the remaining periods
  Term balloon;
  bool balloonDefaulted = false;  // the balloon was only the term and follows it
  Months scheduleLength;
  Rate noteRate;  // the rate in force: an adjustable projection moves it
  Money amount;   // a three-year deferment grows it
  Money payment;  // the payment step's figure, or one the caller fixed
  char plan;      // the graduated plan in force ('1'..'7'), or the loan type where none is
  UDecimal<1, 0> gpmVariant;
  char flag;  // the adjustable flag in force: preparations switch the projection off
  Rate altRate;
  Months altMonths;
  Rate maxRate;
  std::array<StepRow, kStepRows> steps;
  std::array<InsuranceRow, kInsuranceRows> insurance;
  Restated restated;
  bool deferralApplied = false;
  bool extrasInForce = true;  // a preparatory run values the note without the extra payments
  // EQUAL with extra payments: the payments of the loan without them, which the note fixes in advance, and the
  // run of that loan that records them
  const std::vector<PlannedPayment>* paymentPlan = nullptr;
  bool recordsPlan = false;

  Money currentPayment;
  std::int64_t paymentPastItsField = 0;  // the payment step's figure in cents when its field cannot hold it
  // the powers of the discount factors the payment step and the step rows' changes form, kept: the note rate's
  // comes again in a buydown's last step, and each change forms the next step's beside its own
  PowerChain stepPowers;
  Money buydownPayment;
  Rate buydownRate;
  GraduatedState graduated;

  Months savedTerm;
  Rate savedRate;
  Money savedPayment;
  Money savedAmount;
};

/// Bi-weekly with the adjustable flag in force not blank: the payment basis is the bi-weekly period.
inline bool isBiweeklyAdjustable(const LoanCall& call) { return isBiweekly(call.type) && !isBlankFlag(call.flag); }

}  // namespace kv::engine
