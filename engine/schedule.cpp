#include "schedule.hpp"

namespace kv::engine {

void generateSchedule(EngineCall&) {}

}  // namespace kv::engine
