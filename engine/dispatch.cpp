#include "dispatch.hpp"

#include "compute_loan.hpp"

#include <cassert>

namespace kv::engine {

void runRequest(Bytes record, ServiceCalls& services) {
  assert(record.size() == request::kSize);
  const LoanRequest request = decodeRequest(ConstBytes(record));
  encodeResult(computeLoan(request, services), record);
}

}  // namespace kv::engine
