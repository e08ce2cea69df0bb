// Any bytes at all in the request record: the call returns, touching nothing outside it.
#include "dispatch.hpp"
#include "request_layout.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace rq = kv::engine::request;
  // short inputs fill the front of a cleared record, so that small seeds reach the computations
  std::vector<unsigned char> record(rq::kSize, 0);
  std::copy_n(data, std::min(size, record.size()), record.begin());
  kv::engine::NoServices none;
  try {
    kv::engine::runRequest(kv::Bytes(record), none);
  } catch (const std::overflow_error&) {
    // a work-integer overflow is caught at the module entry; it must never be anything worse
  }
  return 0;
}
