#pragma once
/// KVA001X (help screen code "C", the caps): adjustable rates as notes are written today: the index and margin, the first, periodic and lifetime
/// caps and the floor, the fixed and change months, the rounding to the eighth, an interest-only stretch, and an
/// index path of twelve rows, each a period or a date and the index from then on.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001x {
inline constexpr int kIndex = 1, kMargin = 2, kFirstCap = 3, kPeriodicCap = 4, kLifetimeCap = 5, kFloor = 6;
inline constexpr int kFixedMonths = 7, kChangeMonths = 8, kRounding = 9, kInterestOnlyMonths = 10;
inline constexpr int kRows = 12;
constexpr int periodField(int r) { return 8 + 3 * r; }
constexpr int dateField(int r) { return 9 + 3 * r; }
constexpr int indexField(int r) { return 10 + 3 * r; }
inline constexpr int kLastField = indexField(kRows);
/// The rounding's choices: to the nearest eighth, up or down.
inline constexpr std::string_view kRoundings = "NUD";
}  // namespace kva001x

inline constexpr std::array kKva001xTexts{
    //         row col colour           text
    ScreenText{8, 27, Colour::Heading, "RATE CAPS AND INDEX PATH"},
    ScreenText{10, 17, Colour::Text, "INDEX %:"},
    ScreenText{10, 48, Colour::Text, "MARGIN %:"},
    ScreenText{11, 13, Colour::Text, "FIRST CAP %:"},
    ScreenText{11, 42, Colour::Text, "PERIODIC CAP %:"},
    ScreenText{12, 10, Colour::Text, "LIFETIME CAP %:"},
    ScreenText{12, 49, Colour::Text, "FLOOR %:"},
    ScreenText{13, 10, Colour::Text, "FIXED (months):"},
    ScreenText{13, 35, Colour::Text, "CHANGE EVERY (months):"},
    ScreenText{14, 8, Colour::Text, "ROUNDING (N/U/D):"},
    ScreenText{14, 34, Colour::Text, "INTEREST ONLY (months):"},
    ScreenText{16, 7, Colour::Text, "INDEX PATH  PERIOD  OR DATE   INDEX %"},
    ScreenText{16, 49, Colour::Text, "PERIOD  OR DATE   INDEX %"},
    ScreenText{17, 15, Colour::Text, "1."},
    ScreenText{18, 15, Colour::Text, "2."},
    ScreenText{19, 15, Colour::Text, "3."},
    ScreenText{20, 15, Colour::Text, "4."},
    ScreenText{21, 15, Colour::Text, "5."},
    ScreenText{22, 15, Colour::Text, "6."},
    ScreenText{17, 45, Colour::Text, "7."},
    ScreenText{18, 45, Colour::Text, "8."},
    ScreenText{19, 45, Colour::Text, "9."},
    ScreenText{20, 44, Colour::Text, "10."},
    ScreenText{21, 44, Colour::Text, "11."},
    ScreenText{22, 44, Colour::Text, "12."},
    ScreenText{24, 24, Colour::Heading, "F3=DONE   F2=CLEAR (NO CAPS)"},
};

namespace detail {
// Row r (1..12): rows 1 to 6 on the left from screen row 17, rows 7 to 12 on the right; period, date, index.
constexpr std::array<ScreenField, kva001x::kLastField> cappedRateFields() {
  using namespace kva001x;
  std::array<ScreenField, kLastField> f{};
  const auto next = [](int n) { return n == kLastField ? 1 : n + 1; };
  const auto prev = [](int n) { return n == 1 ? kLastField : n - 1; };
  const auto put = [&](int n, int row, int col, int width, Kind kind, FormId form, std::string_view allowed,
                       std::string_view label) {
    f[static_cast<std::size_t>(n - 1)] =
        ScreenField{n, row, col, width, Colour::Field, kind, form, allowed, next(n), prev(n), false, label};
  };
  put(kIndex, 10, 26, 6, Kind::Decimal, FormId::Rate23, "", "INDEX %");
  put(kMargin, 10, 58, 6, Kind::Decimal, FormId::Rate23, "", "MARGIN %");
  put(kFirstCap, 11, 26, 6, Kind::Decimal, FormId::Rate23, "", "FIRST CAP %");
  put(kPeriodicCap, 11, 58, 6, Kind::Decimal, FormId::Rate23, "", "PERIODIC CAP %");
  put(kLifetimeCap, 12, 26, 6, Kind::Decimal, FormId::Rate23, "", "LIFETIME CAP %");
  put(kFloor, 12, 58, 6, Kind::Decimal, FormId::Rate23, "", "FLOOR %");
  put(kFixedMonths, 13, 26, 3, Kind::Whole, FormId::Whole30, "", "FIXED (months)");
  put(kChangeMonths, 13, 58, 3, Kind::Whole, FormId::Whole30, "", "CHANGE EVERY (months)");
  put(kRounding, 14, 26, 1, Kind::Choice, FormId::AsStored, kRoundings, "");
  put(kInterestOnlyMonths, 14, 58, 3, Kind::Whole, FormId::Whole30, "", "INTEREST ONLY (months)");
  for (int r = 1; r <= kRows; ++r) {
    const int row = 16 + (r - 1) % 6 + 1;
    const int col = r <= 6 ? 19 : 49;
    put(periodField(r), row, col, 3, Kind::Whole, FormId::Whole30, "", "PERIOD");
    put(dateField(r), row, col + 7, 8, Kind::Date, FormId::Date60, kDates, "");
    put(indexField(r), row, col + 17, 6, Kind::Decimal, FormId::Rate23, "", "INDEX %");
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001xFields = detail::cappedRateFields();

inline constexpr ScreenDef kKva001x{"KVA001X", kTermScreenAreas, kTallTermFrame, kKva001xTexts, kKva001xFields};
static_assert(fitsOn80x25(kKva001x), "KVA001X does not fit");

}  // namespace kv::worksheet::screens
