#pragma once
/// KORVALD3: days from one six-digit date to another, or the date some days after one.

#include "services/date_request.hpp"

#include <span>

namespace kv::services {

/// Serves one request in place: difference when a second date is given, add when it is "000000".
void serveDateRequest(std::span<unsigned char, date_request::kSize> request);

}  // namespace kv::services
