// Any bytes at all in the request record: the call returns, touching nothing outside it, with the factor
// and date services reached as the module reaches them (their C entries, the factor file beside the fuzzer).
#include "dispatch.hpp"
#include "engine_record_input.hpp"

#include "services/korvald_services.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

class InProcessServices final : public kv::engine::ServiceCalls {
 public:
  bool call(kv::engine::Service service, std::span<unsigned char> record) override {
    const bool factors = service == kv::engine::Service::Factors;
    if (record.size() != (factors ? KORVALD2_REQUEST_SIZE : KORVALD3_REQUEST_SIZE)) return false;
    (factors ? KORVALD2 : KORVALD3)(record.data());
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> record = kv::fuzz::recordFromInput(data, size);
  InProcessServices services;
  try {
    kv::engine::runRequest(kv::Bytes(record), services);
  } catch (const std::overflow_error&) {
    // a work-integer overflow is caught at the module entry; it must never be anything worse
    return 0;
  }
  // a call that returns leaves its results as numbers the caller can read
  namespace rq = kv::engine::request;
  const kv::ConstBytes result(record);
  if (!isValid(result, rq::payment) || !isValid(result, rq::annualPercentageRate) ||
      !isValid(result, rq::highestBalance) || !isValid(result, rq::totalInsurance) || !isValid(result, rq::totalPaid) ||
      !isValid(result, rq::streamCount)) {
    std::abort();
  }
  return 0;
}
