/*
 * Edits an integer through a Z/9 mask: its magnitude is first split into one digit per position,
 * then the mask is walked left to right, each mask character giving exactly one output character.
 */
#include "decimal/mask.hpp"

namespace kv {

std::string editMask(std::string_view mask, std::int64_t units, MaskOptions options) {
  const bool negative = units < 0;
  // Negating in unsigned arithmetic keeps the most negative 64-bit value defined.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);

  // Digits are taken from the right, so fill the positions from the right too.
  std::string digits(static_cast<std::size_t>(maskDigits(mask)), '0');
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    *it = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (options.blankWhenZero && digits.find_first_not_of('0') == std::string::npos) {
    return std::string(mask.size(), ' ');
  }

  std::string out;
  out.reserve(mask.size());
  // Holds until the first nonzero digit or the first 9: 12345 in "ZZ,ZZ9.99" gives digits 0012345
  // and "   123.45".
  bool leading = true;
  std::size_t next = 0;
  for (char m : mask) {
    switch (m) {
      case 'Z':
      case '9': {
        const char d = digits[next++];
        if (m == '9' || d != '0') leading = false;
        out += leading ? ' ' : d;
        break;
      }
      case ',':
        out += leading ? ' ' : ',';
        break;
      case '-':
        out += negative ? '-' : ' ';
        break;
      default:
        out += m;
    }
  }
  return out;
}

}  // namespace kv
