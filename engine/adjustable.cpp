#include "adjustable.hpp"

namespace kv::engine {

void prepareStepThenAdjust(EngineCall&) {}
void prepareBiweeklyAdjustable(EngineCall&) {}

}  // namespace kv::engine
