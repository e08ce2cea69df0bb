#pragma once

#include "request_codec.hpp"
#include "service_calls.hpp"

#include "decimal/codec.hpp"

namespace kv::engine {

/// One whole engine call on a 16,473-byte EngineRequest, in place: decoded, computed, encoded.
void runRequest(Bytes record, ServiceCalls& services);

}  // namespace kv::engine
