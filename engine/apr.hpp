#pragma once

#include "engine_call.hpp"

namespace kv::engine {

/// The annual percentage rate of the scheduled loan, with the odd-days discount.
void annualPercentageRate(EngineCall& call);

}  // namespace kv::engine
