#pragma once
/// What a computation leaves in the request, as every front reads it.

#include "decimal/codec.hpp"

namespace kv::loan {

/// The final period: the first schedule row whose balance is not above zero, at most one schedule's 700.
/// The viewer, the report and kvcalc show periods 1 to this one.
int finalPeriod(ConstBytes request);

}  // namespace kv::loan
