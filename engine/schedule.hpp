#pragma once

#include "engine_call.hpp"

namespace kv::engine {

/// Fills the schedule rows, the totals and the payment stream from the payment in force.
void generateSchedule(EngineCall& call);

}  // namespace kv::engine
