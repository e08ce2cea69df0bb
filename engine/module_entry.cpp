#include "korvald1.h"

#include "dispatch.hpp"
#include "module_services.hpp"
#include "request_layout.hpp"

#include <algorithm>
#include <array>

extern "C" [[gnu::visibility("default")]] void KORVALD1(unsigned char* request) {
  if (request == nullptr) return;
  const kv::Bytes record(request, kv::engine::request::kSize);
  // the inputs as sent, so that a failed call can leave them untouched with its results cleared
  std::array<unsigned char, kv::engine::request::kSize> sent{};
  std::copy(record.begin(), record.end(), sent.begin());
  try {
    kv::engine::ModuleServices services(reinterpret_cast<const void*>(&KORVALD1));
    kv::engine::runRequest(record, services);
  } catch (...) {
    std::copy(sent.begin(), sent.end(), record.begin());
    try {
      kv::engine::clearResults(record);
    } catch (...) {
    }
  }
}
