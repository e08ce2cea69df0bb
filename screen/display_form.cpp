/*
 * Converts field values between stored digits, whole units and shown text, taking mask, digit
 * counts and sign from the form table. Showing runs from stored digits through units into the
 * mask; storing runs from units back to digits.
 */
#include "screen/display_form.hpp"

#include "decimal/codec.hpp"
#include "screen/mask.hpp"

#include <cassert>
#include <vector>

namespace kv::screen {

namespace {

ConstBytes bytesOf(std::string_view s) {
  return ConstBytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

char printable(char c) { return (c >= 0x20 && c < 0x7F) ? c : '?'; }

}  // namespace

std::int64_t storedUnits(FormId id, std::string_view stored) {
  assert(isNumeric(id));
  // An empty stored value counts as zero and never reaches the decoder.
  if (stored.empty()) return 0;
  return decodeDisplay(bytesOf(stored), formInfo(id).isSigned);
}

std::string storedFromUnits(FormId id, std::int64_t units) {
  assert(isNumeric(id));
  std::vector<unsigned char> bytes(static_cast<std::size_t>(storedLength(id, 0)));
  encodeDisplay(bytes, units, formInfo(id).isSigned);
  return std::string(bytes.begin(), bytes.end());
}

std::string showStored(FormId id, std::string_view stored, int width) {
  std::string out;
  if (isNumeric(id)) {
    out = editMask(formInfo(id).mask, storedUnits(id, stored));
  } else {
    out.assign(stored.substr(0, static_cast<std::size_t>(width)));
    for (char& c : out) c = printable(c);
  }
  // Pads with blanks or cuts at the right, so the result fills exactly `width` columns.
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string plainValue(FormId id, std::int64_t units) {
  const FormInfo& f = formInfo(id);
  if (id == FormId::Date60) return editMask("99/99/99", units);
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (static_cast<int>(digits.size()) <= f.fracDigits) {
    // Pads so that one digit stands before the point: 5 units of Rate23 become "0005", then
    // "0.005".
    digits.insert(0, static_cast<std::size_t>(f.fracDigits + 1) - digits.size(), '0');
  }
  if (f.fracDigits > 0) digits.insert(digits.size() - static_cast<std::size_t>(f.fracDigits), 1, '.');
  return (units < 0 ? "-" : "") + digits;
}

}  // namespace kv::screen
