#include "adjustable.hpp"

namespace kv::engine {

void prepareStepThenAdjust(EngineCall&) {}
void prepareBiweeklyAdjustable(EngineCall&) {}
void adjustableSetUp(EngineCall&, ScheduleRun&) {}
void adjustableChanges(EngineCall&, ScheduleRun&) {}
void negativeAmortization(EngineCall&, ScheduleRun&) {}

}  // namespace kv::engine
