#pragma once

#include "schedule_run.hpp"

namespace kv::engine {

/// A step, buydown or interest-only-then-step loan that becomes adjustable: its step rows are rewritten.
void prepareStepThenAdjust(EngineCall& call);

/// Bi-weekly adjustable: the plain bi-weekly schedule gives the number of payments the projection runs.
void prepareBiweeklyAdjustable(EngineCall& call);

/// Schedule set-up of the projection: caps, ceilings, the first row of the rate path.
void adjustableSetUp(EngineCall& call, ScheduleRun& run);

/// The rate change and then the payment change due in this period.
void adjustableChanges(EngineCall& call, ScheduleRun& run);

/// The balance would pass its ceiling: the full payment, then rate and payment fixed for good.
void negativeAmortization(EngineCall& call, ScheduleRun& run);

}  // namespace kv::engine
