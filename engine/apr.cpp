#include "apr.hpp"

namespace kv::engine {

void annualPercentageRate(EngineCall&) {}

}  // namespace kv::engine
