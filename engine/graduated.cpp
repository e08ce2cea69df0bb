#include "graduated.hpp"

namespace kv::engine {

// The factor service is not wired in yet: no factor means no payment, and the program reports the plan.
Money graduatedFirstPayment(EngineCall&, char) { return Money{}; }

}  // namespace kv::engine
