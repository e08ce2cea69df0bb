#pragma once

#include "kernels.hpp"
#include "request_layout.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace kv::engine {

/// How the periodic rate is formed from a yearly rate.
enum class PeriodBasis { Monthly, BiweeklyAdjustable };

/// The powers of discount factors v = 1 / (1 + i) as the level payment forms them, each from the one before with
/// its own rounding, kept so that a run that recasts its payment at the same rate again (an adjustable loan at its
/// final rate, once a year) reads the power it needs instead of forming it again. A run that knows the rate its
/// next change brings names it in `ahead`: its powers are formed beside the ones asked for, whose steps leave the
/// processor idle most of the time, so that the change finds them formed.
struct PowerChain {
  struct Powers {
    std::int64_t v = -1;               // the factor the powers are of; none yet
    std::vector<std::int64_t> powers;  // powers[k] is the (k + 1)th power
  };
  std::array<Powers, 2> held;
  request::Rate ahead;  // zero: none
};

/// The payment that amortizes `lpAmount` over `lpTerm` periods at `lpRate` percent a year, in fixed steps, in
/// cents: more than a payment field holds when the loan is too large for its rate and term.
/// With `chain`, the power is read from it where it holds it, and the powers formed are kept in it.
std::int64_t levelPaymentCents(request::Rate lpRate, request::Term lpTerm, request::Money lpAmount,
                               PeriodBasis basis = PeriodBasis::Monthly, PowerChain* chain = nullptr,
                               Forms forms = kBuiltForms);

/// The same payment in its field.
inline request::Money levelPayment(request::Rate lpRate, request::Term lpTerm, request::Money lpAmount,
                                   PeriodBasis basis = PeriodBasis::Monthly, PowerChain* chain = nullptr,
                                   Forms forms = kBuiltForms) {
  return request::Money::fromUnits(levelPaymentCents(lpRate, lpTerm, lpAmount, basis, chain, forms));
}

}  // namespace kv::engine
