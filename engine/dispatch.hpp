#pragma once

#include "service_calls.hpp"

#include "decimal/codec.hpp"

namespace kv::engine {

/// One whole engine call on a 16,473-byte EngineRequest, in place.
void runRequest(Bytes record, ServiceCalls& services);

/// Sets every result field of the record to zero (the state a failed call leaves).
void clearResults(Bytes record);

}  // namespace kv::engine
