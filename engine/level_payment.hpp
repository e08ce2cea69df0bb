#pragma once

#include "request_layout.hpp"

namespace kv::engine {

/// How the periodic rate is formed from a yearly rate.
enum class PeriodBasis { Monthly, BiweeklyAdjustable };

/// The payment that amortizes `lpAmount` over `lpTerm` periods at `lpRate` percent a year, in fixed steps.
request::Money levelPayment(request::Rate lpRate, request::Term lpTerm, request::Money lpAmount,
                            PeriodBasis basis = PeriodBasis::Monthly);

}  // namespace kv::engine
