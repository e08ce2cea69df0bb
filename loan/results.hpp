#pragma once
/// What a computation leaves in the request, as every front reads it.

#include "loan/cashflows.hpp"

#include "decimal/codec.hpp"

#include <cstdint>
#include <vector>

namespace kv::loan {

/// The final period: the first schedule row whose balance is not above zero, at most one schedule's 700.
/// The viewer, the report and kvcalc show periods 1 to this one.
int finalPeriod(ConstBytes request);

/// The schedule's periods 1 to `finalPeriod` as a projection follows them; `rowExtras` holds the extra paid in
/// each period (period n at n - 1), as the engine's call with extras leaves it, or nothing.
std::vector<ScheduledPeriod> scheduledPeriods(ConstBytes request, int finalPeriod,
                                              const std::vector<std::int64_t>& rowExtras);

}  // namespace kv::loan
