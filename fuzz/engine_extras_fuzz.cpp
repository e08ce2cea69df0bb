// Any extra payments with any request record, through the C entry KORVALD1_WITH_EXTRAS as another program calls
// it (the factor and date modules beside the fuzzer). Input: a count byte (0 to 8 extras), each extra as 20
// little-endian bytes (amount in cents 8, first period 4, last period 4, every 4), then the record in the engine
// target's order. A refused list leaves the record as it was; a call made leaves numbers the caller can read,
// and each period's extra is what was paid in it.
#include "engine_record_input.hpp"
#include "korvald1.h"

#include "decimal/codec.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace rq = kv::engine::request;

constexpr std::size_t kExtraBytes = 20;
constexpr std::size_t kMostExtras = 8;

template <class T>
T littleEndian(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < sizeof(T); ++k) v |= std::uint64_t{p[k]} << (8 * k);
  return static_cast<T>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t count = std::min<std::size_t>(data[0] % (kMostExtras + 1), (size - 1) / kExtraBytes);
  std::vector<korvald1_extra> extras(count);
  for (std::size_t n = 0; n < count; ++n) {
    const std::uint8_t* e = data + 1 + n * kExtraBytes;
    extras[n] = korvald1_extra{littleEndian<long long>(e), littleEndian<int>(e + 8), littleEndian<int>(e + 12),
                               littleEndian<int>(e + 16)};
  }
  const std::size_t used = 1 + count * kExtraBytes;
  std::vector<unsigned char> record = kv::fuzz::recordFromInput(data + used, size - used);
  const std::vector<unsigned char> sent = record;
  std::array<long long, KORVALD1_MAX_PERIODS> rows;
  rows.fill(-1);

  const int status =
      KORVALD1_WITH_EXTRAS(record.data(), extras.data(), static_cast<int>(count), rows.data(), nullptr, nullptr);
  if (status == -1) {
    if (record != sent) std::abort();  // refused: nothing changed
    return 0;
  }
  if (status != 0) std::abort();
  const kv::ConstBytes result(record);
  if (!isValid(result, rq::payment) || !isValid(result, rq::annualPercentageRate) ||
      !isValid(result, rq::highestBalance) || !isValid(result, rq::totalInsurance) || !isValid(result, rq::totalPaid) ||
      !isValid(result, rq::streamCount)) {
    std::abort();
  }
  // each period's extra is a payment of at most the nines, and none falls after a row with nothing owed
  bool ended = false;
  for (std::size_t n = 1; n <= rows.size(); ++n) {
    const long long paid = rows[n - 1];
    if (paid < 0 || paid > 999999999LL || (ended && paid != 0)) std::abort();
    if (read(result, rq::schedule.at(n, rq::schedule_row::balance)).units() <= 0) ended = true;
  }
  return 0;
}
