/*
 * Defines the screen for up to twelve rate steps, each a row of four fields numbered consecutively
 * across the row. The field table is generated at compile time from the row number, and the
 * functions in kva001a use the same arithmetic to find a field again. Changing the numbering
 * therefore means changing both. The cursor runs through all the fields in number order and wraps
 * at either end.
 */
#pragma once
/// KVA001A: the variable terms, twelve rate steps of four fields.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001a {
inline constexpr int kRows = 12;
// Row r owns fields 4r - 3 to 4r: row 3 has its rate in field 9, rate term in 10, amortization
// basis in 11 and O or R in 12. Rows count from 1; row 0 would give numbers outside the table.
constexpr int rateField(int r) { return 4 * r - 3; }
constexpr int rateTermField(int r) { return 4 * r - 2; }
constexpr int amortField(int r) { return 4 * r - 1; }
constexpr int basisField(int r) { return 4 * r; }
inline constexpr int kLastField = 48;
}  // namespace kva001a

// The row numbers are set so that their full stops line up in column 11, hence column 10 for "1."
// and column 9 for "10.".
inline constexpr std::array kKva001aTexts{
    //         row col colour           text
    ScreenText{8, 27, Colour::Heading, "VARIABLE TERMS FOR AMORTIZATION"},
    ScreenText{9, 14, Colour::Text, "INTEREST"},
    ScreenText{9, 29, Colour::Text, "RATE"},
    ScreenText{9, 46, Colour::Text, "AMORT"},
    ScreenText{9, 62, Colour::Text, "ORIGINAL"},
    ScreenText{10, 16, Colour::Text, "RATE"},
    ScreenText{10, 29, Colour::Text, "TERM"},
    ScreenText{10, 46, Colour::Text, "BASIS"},
    ScreenText{10, 62, Colour::Text, "or RECAST"},
    ScreenText{11, 21, Colour::Text, "%"},
    ScreenText{11, 33, Colour::Text, "(MONTHS)"},
    ScreenText{11, 50, Colour::Text, "(MONTHS)"},
    ScreenText{11, 65, Colour::Text, "(O or R)"},
    ScreenText{11, 10, Colour::Text, "1."},
    ScreenText{12, 10, Colour::Text, "2."},
    ScreenText{13, 10, Colour::Text, "3."},
    ScreenText{14, 10, Colour::Text, "4."},
    ScreenText{15, 10, Colour::Text, "5."},
    ScreenText{16, 10, Colour::Text, "6."},
    ScreenText{17, 10, Colour::Text, "7."},
    ScreenText{18, 10, Colour::Text, "8."},
    ScreenText{19, 10, Colour::Text, "9."},
    ScreenText{20, 9, Colour::Text, "10."},
    ScreenText{21, 9, Colour::Text, "11."},
    ScreenText{22, 9, Colour::Text, "12."},
    ScreenText{24, 32, Colour::Heading, "F3=DONE"},
};

namespace detail {
// Row r (1..12) on screen row 10 + r: rate, rate term, amortization basis, original or recast.
constexpr std::array<ScreenField, 48> variableTermFields() {
  // The 12 and 48 used below repeat kRows and kLastField and must stay equal to them.
  std::array<ScreenField, 48> f{};
  for (int r = 1; r <= 12; ++r) {
    const int row = 10 + r;
    const int base = 4 * r - 3;
    // The cursor order is a ring: after field 48 comes 1, and before 1 comes 48.
    const auto next = [](int n) { return n == 48 ? 1 : n + 1; };
    const auto prev = [](int n) { return n == 1 ? 48 : n - 1; };
    // clang-format off
    f[static_cast<std::size_t>(base - 1)] =
        ScreenField{base, row, 14, 6, Colour::Field, Kind::Decimal, FormId::Rate23, "", next(base), prev(base), false,
                    "INTEREST RATE %"};
    // Field numbers start at 1 and array places at 0, so field base + 1 goes to place base.
    f[static_cast<std::size_t>(base)] = ScreenField{base + 1, row, 29, 3, Colour::Field, Kind::Whole, FormId::Whole30, "",
                                                    next(base + 1), prev(base + 1), false, "RATE TERM (MONTHS)"};
    f[static_cast<std::size_t>(base + 1)] = ScreenField{base + 2, row, 46, 3, Colour::Field, Kind::Whole, FormId::Whole30,
                                                        "", next(base + 2), prev(base + 2), false, "AMORT BASIS (MONTHS)"};
    // Rows 2 to 12 also list a blank among the allowed characters; the first row lists only O and
    // R.
    f[static_cast<std::size_t>(base + 2)] = ScreenField{base + 3, row, 62, 1, Colour::Field, Kind::Choice, FormId::AsStored,
                                                        r == 1 ? "OR" : "O R", next(base + 3), prev(base + 3), false};
    // clang-format on
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001aFields = detail::variableTermFields();

inline constexpr ScreenDef kKva001a{"KVA001A", kTermScreenAreas, kTallTermFrame, kKva001aTexts, kKva001aFields};
static_assert(fitsOn80x25(kKva001a), "KVA001A does not fit");

}  // namespace kv::worksheet::screens
