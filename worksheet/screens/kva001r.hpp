/*
 * Builds at compile time a screen of two halves: a grid of display cells comparing loans, and
 * below it a small solver with its answer. Three inputs come first in the numbering, then the grid
 * line by line, then the answer lines. The grid borrows its slot count and column positions from
 * kva001l, so a change there moves this screen too. refinanceTexts and refinanceFields place
 * captions and cells separately, and the row constants they share keep the two in step.
 */
#pragma once
/// KVA001R, beside the loans side by side (PG DN from their second page): the first loan refinanced with each of
/// the others after the payments made on it, and what a payment can buy with the worksheet's other terms.

#include "kva001l.hpp"

#include <array>
#include <string_view>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001r {
inline constexpr int kReached = 1, kSolveFor = 2, kPayment = 3;
constexpr int nameField(int slot) { return 3 + slot; }
// Captions are placed from kFirstLineRow and cells from kNameRow + line, so the first must stay
// one more than the second.
inline constexpr int kNameRow = 4, kFirstLineRow = 5;
/// Line n (1..10) of the refinancing on row 4 + n, slot k's cell in KVA001L's columns.
inline constexpr std::array<std::string_view, 10> kLabels{
    "BALANCE NOW", "PAYMENTS LEFT",         "NEXT PAYMENT",   "MONTHLY SAVING", "COSTS OF THE NEW LOAN",
    "BREAK-EVEN",  "INTEREST STILL TO PAY", "INTEREST SAVED", "PAID FROM HERE", "SAVED IN ALL"};
// A caption added to kLabels also adds a line of cells and shifts the answer fields' numbers. The
// lines now end on row 14; a twelfth would land on the heading in row 16.
inline constexpr int kLines = static_cast<int>(kLabels.size());
constexpr int cellField(int line, int slot) { return 3 + kva001l::kSlots * line + slot; }
/// The solve's answer: three lines of text.
inline constexpr int kAnswerLines = 3, kAnswerRow = 19, kAnswerWidth = 78;
// Counts on from the last cell of the last line, n from 1, so no number is left unused between the
// grid and the answer.
constexpr int answerField(int n) { return cellField(kLines, kva001l::kSlots) + n; }
inline constexpr int kFieldCount = answerField(kAnswerLines);
}  // namespace kva001r

inline constexpr std::array kKva001rAreas{kWholeScreen};

namespace detail {

constexpr auto refinanceTexts() {
  // Must equal the number of texts set by hand below: with a t[9] added and kFixed still 9, the
  // loop's first caption would overwrite it.
  constexpr std::size_t kFixed = 9;
  std::array<ScreenText, kFixed + kva001r::kLabels.size()> t{};
  t[0] = ScreenText{1, 16, Colour::Heading, "REFINANCE THE FIRST LOAN, OR WHAT A PAYMENT CAN BUY"};
  t[1] = ScreenText{3, 2, Colour::Text, "PAYMENTS MADE ON THE FIRST LOAN:"};
  t[2] = ScreenText{3, 41, Colour::Text, "(EACH OTHER LOAN IS A NEW ONE)"};
  t[3] = ScreenText{kva001r::kNameRow, 2, Colour::Text, "LOAN"};
  t[4] = ScreenText{16, 2, Colour::Heading, "WHAT A PAYMENT CAN BUY, THE WORKSHEET'S OTHER TERMS AS THEY ARE"};
  t[5] = ScreenText{17, 2, Colour::Text, "SOLVE FOR:"};
  t[6] = ScreenText{17, 16, Colour::Text, "A=AMOUNT  T=TERM  R=RATE      PAYMENT:"};
  t[7] = ScreenText{23, 2, Colour::Text, "ENTER: FIGURE AGAIN          PG UP: AGAINST THE FIRST LOAN"};
  t[8] =
      ScreenText{24, 1, Colour::Heading, " REFINANCE, SOLVE:  F1=HELP  F4=PRINT  ENTER=FIGURE  PG UP=BACK  END=EXIT"};
  for (std::size_t n = 0; n < kva001r::kLabels.size(); ++n) {
    t[kFixed + n] = ScreenText{kva001r::kFirstLineRow + static_cast<int>(n), 2, Colour::Text, kva001r::kLabels[n]};
  }
  return t;
}

constexpr auto refinanceFields() {
  namespace r = kva001r;
  namespace l = kva001l;
  std::array<ScreenField, r::kFieldCount> f{};
  // The three inputs form a ring of their own, 1 to 2 to 3 and back to 1; the display fields have
  // 0 for both neighbours and stay out of it.
  f[0] =
      ScreenField{r::kReached, 3, 35, 3, Colour::Field, Kind::Whole, FormId::Whole30, "", 2, 3, false, "Payments made"};
  // The allowed list holds a blank beside the three letters that the caption on row 17 explains.
  f[1] = ScreenField{r::kSolveFor,     17,     13, 1, Colour::Field, Kind::Choice,
                     FormId::AsStored, " ATR", 3,  1, false,         "Solve for"};
  f[2] =
      ScreenField{r::kPayment, 17, 55, 13, Colour::Field, Kind::Decimal, FormId::Money72, "", 1, 2, false, "Payment"};
  // Starts at 0 and includes kLines, so the names and the ten lines come from one loop: eleven
  // screen rows, 4 to 14.
  for (int line = 0; line <= r::kLines; ++line) {
    for (int k = 1; k <= l::kSlots; ++k) {
      const int no = r::cellField(line, k);
      f[static_cast<std::size_t>(no - 1)] = ScreenField{no,
                                                        r::kNameRow + line,
                                                        l::cellColumn(k),
                                                        l::kCellWidth,
                                                        Colour::Field,
                                                        Kind::Display,
                                                        FormId::AsStored,
                                                        "",
                                                        0,
                                                        0,
                                                        false};
    }
  }
  for (int n = 1; n <= r::kAnswerLines; ++n) {
    const int no = r::answerField(n);
    f[static_cast<std::size_t>(no - 1)] = ScreenField{
        no, r::kAnswerRow + n - 1, 2, r::kAnswerWidth, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false};
  }
  return f;
}

}  // namespace detail

inline constexpr auto kKva001rTexts = detail::refinanceTexts();
inline constexpr auto kKva001rFields = detail::refinanceFields();
static_assert(kva001r::nameField(1) == kva001r::cellField(0, 1));

inline constexpr ScreenDef kKva001r{.name = "KVA001R",
                                    .areas = kKva001rAreas,
                                    .texts = kKva001rTexts,
                                    .fields = kKva001rFields,
                                    .ownKeys = kKva001lKeys};
static_assert(fitsOn80x25(kKva001r), "KVA001R does not fit");

}  // namespace kv::worksheet::screens
