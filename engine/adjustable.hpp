#pragma once

#include "engine_call.hpp"

namespace kv::engine {

/// A step, buydown or interest-only-then-step loan that becomes adjustable: its step rows are rewritten.
void prepareStepThenAdjust(EngineCall& call);

/// Bi-weekly adjustable: the plain bi-weekly schedule gives the number of payments the projection runs.
void prepareBiweeklyAdjustable(EngineCall& call);

}  // namespace kv::engine
