#pragma once
/// The payment step of a call: the three-year deferment, graduated plans, then the payment for the loan's terms.

#include "loan_call.hpp"

namespace kv::engine {

/// Sets `payment` and `currentPayment` from the terms in force; a payment with more digits than its field holds
/// is kept in `paymentPastItsField`.
void paymentStep(LoanCall& call);

/// Plan code "S3" shapes the loan once, at the first payment asked of a loan that amortizes.
bool deferralDue(const LoanCall& call);

/// Three years deferred: the term 36 periods shorter, the amount grown by three years' interest at the rate in
/// force; a balloon that was only the term follows it.
void deferOnce(LoanCall& call, Term& term, Money& amount);

}  // namespace kv::engine
