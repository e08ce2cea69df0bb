#pragma once
/// The payment for given terms: interest only, level, add-on or half a monthly payment, by loan kind.

#include "level_payment.hpp"
#include "loan_request.hpp"
#include "period_formulas.hpp"

namespace kv::engine {

/// The terms a payment is asked for.
struct PaymentAsk {
  LoanType kind = LoanType::Fixed;
  Rate rate;
  Term term;
  Money amount;
  Rate qualifyingRate;           // EQUAL: the level payment's rate when not zero
  Money fixedPayment;            // a payment the caller fixed stays (not for interest only); zero: none
  bool projection = false;       // the adjustable flag in force is not blank
  PowerChain* powers = nullptr;  // the run's powers of the discount factor, where it keeps them
  Forms forms = kBuiltForms;
};

/// The payment for `ask` (graduated plans ask the factor service instead), in cents: more than its field holds
/// for a loan too large for its rate and term.
std::int64_t computePaymentCents(const PaymentAsk& ask);

/// The same payment in its field.
inline Money computePayment(const PaymentAsk& ask) { return Money::fromUnits(computePaymentCents(ask)); }

/// Interest-only payment: amount x rate / 1200, rounded half up to cents.
Money interestOnlyPayment(Money amount, Rate rate);

/// The same share, inline for the period loop where the product is not negative.
inline Money monthlyInterest(Money amount, Rate rate) {
  return rate.units() * amount.units() >= 0 ? Money::fromUnits(formulas::monthlyInterest(amount.units(), rate.units()))
                                            : interestOnlyPayment(amount, rate);
}

/// The level payment with the period basis the loan calls for: bi-weekly periods for a bi-weekly projection.
Money levelPaymentFor(Forms forms, LoanType kind, bool projection, Rate rate, Term term, Money amount,
                      PowerChain* powers = nullptr);

}  // namespace kv::engine
