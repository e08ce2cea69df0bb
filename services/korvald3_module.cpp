/*
 * Gives C callers the date service as one function that answers in the request's own bytes,
 * ignores null and lets no exception out.
 */
#include "services/date_service.hpp"
#include "services/korvald_services.h"

static_assert(KORVALD3_REQUEST_SIZE == kv::services::date_request::kSize);

extern "C" [[gnu::visibility("default")]] void KORVALD3(unsigned char* request) {
  if (request == nullptr) return;
  namespace s = kv::services;
  try {
    s::serveDateRequest(std::span<unsigned char, s::date_request::kSize>(request, s::date_request::kSize));
  } catch (...) {
    // nothing may cross the C boundary
  }
}
