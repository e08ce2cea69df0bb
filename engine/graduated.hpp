#pragma once

#include "engine_call.hpp"

namespace kv::engine {

/// The first plan year's payment of graduated plan `plan` ('1'..'7') from the factor service.
Money graduatedFirstPayment(EngineCall& call, char plan);

}  // namespace kv::engine
