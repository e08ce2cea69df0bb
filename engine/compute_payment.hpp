#pragma once

#include "engine_call.hpp"

namespace kv::engine {

/// The payment step: sets `payment` and `currentPayment` by loan type.
void computePayment(EngineCall& call);

/// Interest-only payment: amount x rate / 1200, rounded half up to cents.
Money interestOnlyPayment(Money amount, Rate rate);

/// The same share for a non-negative product, inline for the period loop: the stored digits' product x 10^12 / 12,
/// plus 5 x 10^16, / 10^17 is, for a product of at most 14 digits, the one floor (product + 600000) / 1200000.
inline Money monthlyInterest(Money amount, Rate rate) {
  const std::int64_t product = rate.units() * amount.units();
  return product >= 0 ? Money::fromUnits((product + 600000) / 1200000) : interestOnlyPayment(amount, rate);
}

/// The level payment with the period basis the loan calls for.
Money levelPaymentFor(const EngineCall& call, Rate rate, Term term, Money amount);

}  // namespace kv::engine
