#pragma once

#include "engine_call.hpp"

namespace kv::engine {

/// The payment step: sets `payment` and `currentPayment` by loan type.
void computePayment(EngineCall& call);

/// Interest-only payment: amount x rate / 1200, rounded half up to cents.
Money interestOnlyPayment(Money amount, Rate rate);

/// The level payment with the period basis the loan calls for.
Money levelPaymentFor(const EngineCall& call, Rate rate, Term term, Money amount);

}  // namespace kv::engine
