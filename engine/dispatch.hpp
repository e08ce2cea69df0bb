#pragma once

#include "request_codec.hpp"
#include "service_calls.hpp"

#include "decimal/codec.hpp"

#include <span>
#include <vector>

namespace kv::engine {

/// One whole engine call on a 16,473-byte EngineRequest, in place: decoded, computed, encoded, in the forms
/// `forms` (the kernels unless the build or a test says otherwise).
void runRequest(Bytes record, ServiceCalls& services, Forms forms = kBuiltForms);

/// The same call with extra principal payments beside the record: each period's extra goes into `rowExtras`
/// (cents; period n at n - 1, zero past the schedule's end).
void runRequest(Bytes record, ServiceCalls& services, std::vector<ExtraPayment> extras,
                std::span<std::int64_t, static_cast<std::size_t>(kMaxPeriods)> rowExtras, Forms forms = kBuiltForms);

}  // namespace kv::engine
