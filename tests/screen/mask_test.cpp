/*
 * Runs editMask over a table of masks and whole numbers and compares the edited text. A number is
 * laid into the digit places from the right; Z blanks a leading zero, 9 shows it, and commas
 * before the first shown digit turn blank. The expected text is as long as the mask, blanks
 * included. Two compile-time checks cover the count of digit places.
 */
#include "screen/mask.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>
#include <string_view>

namespace kv::screen {
namespace {

struct MaskCase {
  std::string_view id;
  std::string_view mask;
  // Counted in the mask's last decimal place: 125 under Z9.999 is 0.125. Digits that find no place
  // are dropped from the left, so 1360 under ZZZ shows 360.
  std::int64_t units;
  // Blanks the whole text when the value is zero, literals included: the dollar sign of mon05 goes
  // as well, while mon06 without the flag shows .00.
  bool blankWhenZero;
  // The sign is taken from the full number, not from the digits that remain: -10000000000 under
  // ten places leaves zeros and still ends in a minus. A mask without a sign place drops it, so
  // -21 under ZZZ is 21.
  std::string_view expected;
  std::string_view note;
};

std::ostream& operator<<(std::ostream& os, const MaskCase& c) {
  return os << c.id << ": mask \"" << c.mask << "\" units " << c.units << (c.blankWhenZero ? " blank-when-zero" : "")
            << " -> \"" << c.expected << "\" (" << c.note << ")";
}

// clang-format off
constexpr std::array kMaskCases{
    //      id        mask                 units                bwz    expected               note
    MaskCase{"zzz01", "ZZZ",               0,                   false, "   ",                 "all blank when zero"},
    MaskCase{"zzz02", "ZZZ",               7,                   false, "  7",                 "leading zeros blanked"},
    MaskCase{"zzz03", "ZZZ",               360,                 false, "360",                 "full"},
    MaskCase{"zzz04", "ZZZ",               1360,                false, "360",                 "high digits dropped"},
    MaskCase{"zzz05", "ZZZ",               -21,                 false, " 21",                 "no sign position, sign dropped"},
    MaskCase{"z9_01", "Z9",                0,                   false, " 0",                  "9 always shows"},
    MaskCase{"z9_02", "Z9",                12,                  false, "12",                  "two digits"},
    MaskCase{"rat01", "Z9.999",            7125,                false, " 7.125",              "one leading zero blanked"},
    MaskCase{"rat02", "Z9.999",            125,                 false, " 0.125",              "units digit kept"},
    MaskCase{"rat03", "ZZ.999",            125,                 false, "  .125",              "report rate below 1"},
    MaskCase{"rat04", "ZZ.999",            0,                   true,  "      ",              "report rate blank when zero"},
    MaskCase{"pct01", "99.999%",           1,                   false, "00.001%",             "zeros kept, literal %"},
    MaskCase{"mon01", "$Z,ZZZ,ZZZ.99",     15000000,            false, "$  150,000.00",       "comma in leading area blank"},
    MaskCase{"mon02", "$Z,ZZZ,ZZZ.99",     100000,              false, "$    1,000.00",       "first comma blank, second kept"},
    MaskCase{"mon03", "$Z,ZZZ,ZZZ.99",     5,                   false, "$         .05",       "below one: no units digit"},
    MaskCase{"mon04", "$Z,ZZZ,ZZZ.99",     999999999,           false, "$9,999,999.99",       "largest"},
    MaskCase{"mon05", "$Z,ZZZ,ZZZ.99",     0,                   true,  "             ",       "dollar blank too"},
    MaskCase{"mon06", "$Z,ZZZ,ZZZ.99",     0,                   false, "$         .00",       "zero shown"},
    MaskCase{"sgn01", "Z,ZZZ,ZZZ.99-",     -12345,              false, "      123.45-",       "trailing minus"},
    MaskCase{"sgn02", "Z,ZZZ,ZZZ.99-",     12345,               false, "      123.45 ",       "positive: blank sign"},
    MaskCase{"sgn03", "ZZZ,ZZZ,ZZZ.99-",   123456789012,        false, "234,567,890.12 ",     "low eleven digits"},
    MaskCase{"sgn04", "ZZ,ZZZ,ZZZ.99-",    -5,                  true,  "          .05-",      "report amount"},
    MaskCase{"sgn05", "ZZ,ZZZ,ZZZ.99-",    -10000000000,        false, "          .00-",      "cut to zero keeps its sign"},
    MaskCase{"dat01", "99/99/99",          11599,               false, "01/15/99",            "date from MMDDYY"},
    MaskCase{"dat02", "ZZ",                0,                   true,  "  ",                  "date-pair part"},
    MaskCase{"ext01", "ZZZ",               std::numeric_limits<std::int64_t>::min(), false, "808", "most negative"},
};
// clang-format on

class Mask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Mask, EditsAsTheCaseSays) {
  const MaskCase& c = GetParam();
  // The table reaches the lowest int64, whose magnitude does not fit in the same type; the low
  // digits 808 must come out even so.
  EXPECT_EQ(editMask(c.mask, c.units, MaskOptions{c.blankWhenZero}), c.expected) << c;
}

INSTANTIATE_TEST_SUITE_P(Cases, Mask, ::testing::ValuesIn(kMaskCases),
                         [](const auto& i) { return std::string(i.param.id); });

// The digit places are the Z and 9 characters: 1 + 3 + 3 + 2. The dollar sign, commas and point do
// not count.
static_assert(maskDigits("$Z,ZZZ,ZZZ.99") == 9);
static_assert(maskDigits("99/99/99") == 6);

}  // namespace
}  // namespace kv::screen
