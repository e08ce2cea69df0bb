// Any 20 bytes: KORVALD2 may change only the term, the result and the status, and leaves them well formed.

#include "services/gpm_request.hpp"
#include "services/korvald_services.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

namespace gr = kv::services::gpm_request;

// Compares one field by its offset and length alone, so bytes that are not valid for the field's
// type can still be compared.
bool sameBytes(const std::array<unsigned char, gr::kSize>& a, const std::array<unsigned char, gr::kSize>& b,
               const kv::FieldInfo& f) {
  return std::memcmp(a.data() + f.offset, b.data() + f.offset, f.length) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<unsigned char, gr::kSize> request{};
  // A short input is padded with binary zeros, and bytes past the request's size are ignored.
  std::copy_n(data, std::min(size, request.size()), request.begin());
  const auto before = request;
  KORVALD2(request.data());
  const kv::ConstBytes after{request};

  // Both leading bytes must hold the marker; with only one of them set the request counts as real
  // work.
  const bool idle = before[0] == gr::kNothingToDo && before[1] == gr::kNothingToDo;
  for (const kv::FieldInfo& f : gr::kLayout) {
    const bool output = f.offset == gr::termMonths.info.offset || f.offset == gr::result.info.offset ||
                        f.offset == gr::factorStatus.info.offset;
    // An idle request must come back with every field unchanged, any other with all but its three
    // output fields unchanged.
    if ((idle || !output) && !sameBytes(before, request, f)) std::abort();
  }
  if (idle) return 0;
  if (!isValid(after, gr::result)) std::abort();
  // The term either keeps its bytes, whatever they were, or becomes exactly "360".
  if (!sameBytes(before, request, gr::termMonths.info) &&
      readText(after, kv::TextField{gr::termMonths.info}) != "360") {
    std::abort();
  }
  const auto status = static_cast<unsigned char>(readChar(after, gr::factorStatus));
  // A status byte left as it came may be anything; a changed one must be a space or 1 to 3.
  const bool kept = status == before[gr::factorStatus.info.offset];
  if (!kept && status != ' ' && (status < '1' || status > '3')) std::abort();
  return 0;
}
