#pragma once
/// KVA001L: two to four loans side by side (F9 on the entry screen). Four slots, each filled from a loan file
/// named in it or with the worksheet's loan; a page of each loan's figures and a page of each against the first.

#include "screen/screen_def.hpp"

#include <array>
#include <string_view>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001l {
inline constexpr int kSlots = 4;
/// A figure's cell: the widest figure, a signed difference of nine integer digits, fits without separators.
inline constexpr int kCellWidth = 13;
inline constexpr int kFileNameLength = 8;
/// A slot's name: a column short of its cell, so that two names never run together.
inline constexpr int kNameLength = kCellWidth - 1;
/// Slot k (1..4) takes columns 24 + 14 (k - 1) onward, right-aligned beside a label of 21 columns.
constexpr int cellColumn(int slot) { return 24 + 14 * (slot - 1); }
inline constexpr int kFileRow = 3, kNameRow = 4, kFirstFigureRow = 5;
/// The figure lines under the names: line n on row 4 + n.
inline constexpr int kFigureLines = 17;
constexpr int fileField(int slot) { return slot; }
constexpr int nameField(int slot) { return kSlots + slot; }
constexpr int cellField(int line, int slot) { return kSlots * (line + 1) + slot; }
inline constexpr int kFieldCount = kSlots * (kFigureLines + 2);

/// The first page: each loan's own figures, line by line.
inline constexpr std::array<std::string_view, 17> kLoanLabels{"LOAN AMOUNT",
                                                              "NOTE RATE %",
                                                              "APR %",
                                                              "FIRST PAYMENT",
                                                              "HIGHEST PAYMENT",
                                                              "FINANCE CHARGE",
                                                              "TOTAL OF PAYMENTS",
                                                              "TOTAL INTEREST",
                                                              "COSTS",
                                                              "PAYOFF",
                                                              "IN 5 YEARS: PAYMENTS",
                                                              "  PRINCIPAL PAID OFF",
                                                              "  INTEREST",
                                                              "  INSURANCE",
                                                              "  PAID, WITH COSTS",
                                                              "  BALANCE LEFT",
                                                              "BREAK-EVEN"};
/// The second page: each figure less the first loan's, and the break-even.
inline constexpr std::array<std::string_view, 11> kAgainstLabels{
    "FIRST PAYMENT",   "HIGHEST PAYMENT",      "FINANCE CHARGE",      "TOTAL OF PAYMENTS", "TOTAL INTEREST", "PAYMENTS",
    "PAID IN 5 YEARS", "PRINCIPAL IN 5 YEARS", "INTEREST IN 5 YEARS", "BREAK-EVEN PERIOD", "BREAK-EVEN DATE"};
static_assert(kLoanLabels.size() <= kFigureLines && kAgainstLabels.size() <= kFigureLines);
}  // namespace kva001l

inline constexpr std::array kKva001lAreas{kWholeScreen};

namespace detail {

template <std::size_t N>
constexpr auto comparisonTexts(std::string_view title, const std::array<std::string_view, N>& labels) {
  constexpr std::size_t kFixed = 5;
  std::array<ScreenText, kFixed + N> t{};
  t[0] = ScreenText{1, 30, Colour::Heading, title};
  t[1] = ScreenText{kva001l::kFileRow, 2, Colour::Text, "LOAN FILE"};
  t[2] = ScreenText{kva001l::kNameRow, 2, Colour::Text, "LOAN"};
  t[3] = ScreenText{23, 2, Colour::Text,
                    "A FILE NAME, THEN ENTER: ITS LOAN IN THE SLOT    F3: THE WORKSHEET'S LOAN IN IT"};
  t[4] = ScreenText{24, 1, Colour::Heading,
                    " COMPARE: F1=HELP  F2=EMPTY  F3=THIS LOAN  F4=PRINT  PG DN/PG UP=PAGES  END=EXIT"};
  for (std::size_t n = 0; n < N; ++n) {
    t[kFixed + n] = ScreenText{kva001l::kFirstFigureRow + static_cast<int>(n), 2, Colour::Text, labels[n]};
  }
  return t;
}

// The four file names (Tab and Enter go along the slots), then each slot's name and figure cells by line.
constexpr auto comparisonFields() {
  namespace l = kva001l;
  std::array<ScreenField, l::kFieldCount> f{};
  for (int k = 1; k <= l::kSlots; ++k) {
    f[static_cast<std::size_t>(k - 1)] = ScreenField{k,
                                                     l::kFileRow,
                                                     l::cellColumn(k) + l::kCellWidth - l::kFileNameLength,
                                                     l::kFileNameLength,
                                                     Colour::Field,
                                                     Kind::Text,
                                                     FormId::AsStored,
                                                     "",
                                                     k % l::kSlots + 1,
                                                     (k + 2) % l::kSlots + 1,
                                                     false,
                                                     "Loan file"};
  }
  for (int line = 0; line <= l::kFigureLines; ++line) {
    for (int k = 1; k <= l::kSlots; ++k) {
      const int no = l::cellField(line, k);
      f[static_cast<std::size_t>(no - 1)] = ScreenField{no,
                                                        l::kNameRow + line,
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
  return f;
}

}  // namespace detail

inline constexpr auto kKva001lTexts = detail::comparisonTexts("THE LOANS SIDE BY SIDE", kva001l::kLoanLabels);
inline constexpr auto kKva001lAgainstTexts = detail::comparisonTexts("AGAINST THE FIRST LOAN", kva001l::kAgainstLabels);
inline constexpr auto kKva001lFields = detail::comparisonFields();
static_assert(kva001l::nameField(1) == kva001l::cellField(0, 1));

/// The two pages end input on F9 too, so that the key that opened them is not taken for another.
inline constexpr std::array kKva001lKeys{key::kF9};

inline constexpr ScreenDef kKva001l{.name = "KVA001L",
                                    .areas = kKva001lAreas,
                                    .texts = kKva001lTexts,
                                    .fields = kKva001lFields,
                                    .ownKeys = kKva001lKeys};
inline constexpr ScreenDef kKva001lAgainst{.name = "KVA001L",
                                           .areas = kKva001lAreas,
                                           .texts = kKva001lAgainstTexts,
                                           .fields = kKva001lFields,
                                           .ownKeys = kKva001lKeys};
static_assert(fitsOn80x25(kKva001l), "KVA001L does not fit");
static_assert(fitsOn80x25(kKva001lAgainst), "KVA001L's second page does not fit");

}  // namespace kv::worksheet::screens
