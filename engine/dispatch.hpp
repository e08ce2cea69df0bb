#pragma once

#include "service_calls.hpp"

#include "decimal/codec.hpp"

namespace kv::engine {

/// One whole engine call on a 16,473-byte EngineRequest, in place.
void runRequest(Bytes record, ServiceCalls& services);

/// Clears the schedule rows, totalPaid, totalInsurance, the payment stream and subsidyTotal.
void clearScheduleResults(Bytes record);

/// Sets every result field of the record to zero (the state a failed call leaves).
void clearResults(Bytes record);

}  // namespace kv::engine
