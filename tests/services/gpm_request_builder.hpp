#pragma once
// Builds 20-byte factor-service requests field by field through the record table.

#include "services/gpm_request.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace kv::services::testing {

using GpmBytes = std::array<unsigned char, gpm_request::kSize>;

/// Raw characters into a field, so that tests can put non-digits where digits belong.
inline void putChars(Bytes record, const FieldInfo& field, std::string_view chars) {
  std::copy_n(chars.begin(), std::min(chars.size(), field.length), bytesOf(record, field).begin());
}

inline GpmBytes gpmRequest(std::string_view code, std::string_view year, std::int64_t amountCents,
                           std::int64_t rateThousandths, std::string_view term) {
  GpmBytes bytes{};
  const Bytes r{bytes};
  putChars(r, gpm_request::planCode.info, code);
  putChars(r, gpm_request::planYear.info, year);
  write(r, gpm_request::loanAmount, gpm_request::Amount::fromUnits(amountCents));
  write(r, gpm_request::noteRate, gpm_request::Rate::fromUnits(rateThousandths));
  putChars(r, gpm_request::termMonths.info, term);
  // a stale payment and status from an earlier call, which the service must not trust
  write(r, gpm_request::result, gpm_request::Payment::fromUnits(99999));
  writeChar(r, gpm_request::factorStatus, 'X');
  return bytes;
}

inline std::int64_t resultOf(const GpmBytes& bytes) { return read(ConstBytes{bytes}, gpm_request::result).units(); }
inline std::string_view termOf(const GpmBytes& bytes) {
  return readText(ConstBytes{bytes}, TextField{gpm_request::termMonths.info});
}
inline char statusOf(const GpmBytes& bytes) { return readChar(ConstBytes{bytes}, gpm_request::factorStatus); }

}  // namespace kv::services::testing
