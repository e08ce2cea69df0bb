// Any 18 bytes: KORVALD3 keeps the first date, writes only a space or "E" as status, and leaves six digits
// (or the bytes it was given) in the second date.

#include "services/date_request.hpp"
#include "services/korvald_services.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace dr = kv::services::date_request;
  std::array<unsigned char, dr::kSize> request{};
  std::copy_n(data, std::min(size, request.size()), request.begin());
  const auto before = request;
  KORVALD3(request.data());
  const kv::ConstBytes after{request};

  const auto& first = dr::firstDate.info;
  if (std::memcmp(before.data() + first.offset, request.data() + first.offset, first.length) != 0) std::abort();
  const char status = readChar(after, dr::status);
  if (status != dr::kDone && status != dr::kInvalidDate) std::abort();
  if (status == dr::kDone && (!isValid(after, dr::secondDate) || !isValid(after, dr::dayCount))) std::abort();
  return 0;
}
