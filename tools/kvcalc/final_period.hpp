#pragma once
/// The final period read straight from the schedule's packed bytes, for a batch of many loans.

#include "decimal/codec.hpp"

namespace kv::kvcalc {

/// The first schedule row whose balance is not above zero (at most 700), as loan::finalPeriod finds it,
/// with each balance tested on its bytes instead of decoded.
int finalPeriod(ConstBytes request);

}  // namespace kv::kvcalc
