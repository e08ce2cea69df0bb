/*
 * Builds at compile time a form of twelve like rows with four inputs each, numbered straight
 * through row by row. The helpers in kva001p turn a row into its field numbers and a field back
 * into its row; extraPaymentFields fills the field table by the same numbering, and kKva001p joins
 * that table with the captions and the shared areas and frame. The numbering is written out in
 * both places, so the helpers, the builder and kLastField have to change together.
 */
#pragma once
/// KVA001P: the extra principal payments, twelve rows of amount, first period, last period and step.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001p {
inline constexpr int kRows = 12;
// Row r (1..12) on screen row 10 + r: fields 4r-3 to 4r.
constexpr int amountField(int r) { return 4 * r - 3; }
constexpr int firstField(int r) { return 4 * r - 2; }
constexpr int lastField(int r) { return 4 * r - 1; }
constexpr int everyField(int r) { return 4 * r; }
// Rounds up, so the four fields of a row give the same answer: 5 gives 8 / 4 = 2 and 8 gives 11 /
// 4 = 2. Fields count from 1.
constexpr int rowOf(int field) { return (field + 3) / 4; }
inline constexpr int kLastField = 48;
}  // namespace kva001p

// The row numbers are placed by hand on rows 11 to 22 and must match the 10 + r of the fields; the
// two-digit ones start a column earlier, so the full stops line up in column 11.
inline constexpr std::array kKva001pTexts{
    //         row col colour           text
    ScreenText{8, 28, Colour::Heading, "EXTRA PRINCIPAL PAYMENTS"},
    ScreenText{9, 20, Colour::Text, "AMOUNT"},
    ScreenText{9, 36, Colour::Text, "FIRST"},
    ScreenText{9, 48, Colour::Text, "LAST"},
    ScreenText{9, 61, Colour::Text, "EVERY"},
    ScreenText{10, 35, Colour::Text, "(PERIOD)"},
    ScreenText{10, 44, Colour::Text, "(BLANK=PAYOFF)"},
    ScreenText{10, 59, Colour::Text, "(BLANK=EACH)"},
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
constexpr std::array<ScreenField, 48> extraPaymentFields() {
  std::array<ScreenField, 48> f{};
  struct Part {
    int col, width;
    Kind kind;
    FormId form;
    std::string_view label;
  };
  // clang-format off
  constexpr Part kParts[4] = {
      {14, 13, Kind::Decimal, FormId::Money72, "AMOUNT"}, {37, 3, Kind::Whole, FormId::Whole30, "FIRST"},
      {49, 3, Kind::Whole, FormId::Whole30, "LAST"},      {62, 3, Kind::Whole, FormId::Whole30, "EVERY"},
  };
  // clang-format on
  for (int r = 1; r <= kva001p::kRows; ++r) {
    for (int p = 0; p < 4; ++p) {
      // Row 3, part 2 gives 4 * 3 - 3 + 2 = 11, which is lastField(3): kParts must keep the order
      // of the helpers.
      const int no = 4 * r - 3 + p;
      const Part& part = kParts[p];
      // Next and previous close into a ring, 48 on to 1 and 1 back to 48. Twelve rows fill the 48
      // entries exactly; a larger kRows alone would index past the array and stop the build.
      f[static_cast<std::size_t>(no - 1)] = ScreenField{no,
                                                        10 + r,
                                                        part.col,
                                                        part.width,
                                                        Colour::Field,
                                                        part.kind,
                                                        part.form,
                                                        "",
                                                        no == 48 ? 1 : no + 1,
                                                        no == 1 ? 48 : no - 1,
                                                        false,
                                                        part.label};
    }
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001pFields = detail::extraPaymentFields();

inline constexpr ScreenDef kKva001p{"KVA001P", kTermScreenAreas, kTallTermFrame, kKva001pTexts, kKva001pFields};
static_assert(fitsOn80x25(kKva001p), "KVA001P does not fit");

}  // namespace kv::worksheet::screens
