#pragma once
/// KVA001Y: the loan year by year, twenty years a page, in place of the schedule's periods (F9 on a schedule page);
/// the header's key line stays below it.

#include "viewer_common.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001y {
inline constexpr int kLines = 20;
inline constexpr int kFieldsPerLine = 7;
// Line j (1..20) on screen row 2 + j. The widest figures fit: a year's principal, interest or extras at most the
// largest amount (9,999,999.99), its payments at most principal and interest (19,999,999.98), its premiums under
// 1,000,000.00, the balance at most the largest amount.
constexpr int yearField(int j) { return kFieldsPerLine * (j - 1) + 1; }
constexpr int principalField(int j) { return kFieldsPerLine * (j - 1) + 2; }
constexpr int interestField(int j) { return kFieldsPerLine * (j - 1) + 3; }
constexpr int insuranceField(int j) { return kFieldsPerLine * (j - 1) + 4; }
constexpr int extraField(int j) { return kFieldsPerLine * (j - 1) + 5; }
constexpr int paymentsField(int j) { return kFieldsPerLine * (j - 1) + 6; }
constexpr int balanceField(int j) { return kFieldsPerLine * (j - 1) + 7; }
inline constexpr int kFieldCount = kLines * kFieldsPerLine;
}  // namespace kva001y

inline constexpr std::array kKva001yAreas{ScreenArea{1, 1, 23, 80, Colour::Text}};

inline constexpr std::array kKva001yTexts{
    //         row col colour        text
    ScreenText{1, 1, Colour::Text, "YEAR"},
    ScreenText{1, 9, Colour::Text, "PRINCIPAL"},
    ScreenText{1, 23, Colour::Text, "INTEREST"},
    ScreenText{1, 32, Colour::Text, "INSURANCE"},
    ScreenText{1, 50, Colour::Text, "EXTRA"},
    ScreenText{1, 61, Colour::Text, "PAYMENTS"},
    ScreenText{1, 74, Colour::Text, "BALANCE"},
    ScreenText{23, 2, Colour::Text, "THE LOAN YEAR BY YEAR    F9=MONTHS  HOME=FIRST PAGE  F1=HELP"},
};

namespace detail {
constexpr auto yearLineFields() {
  struct Part {
    int col, width;
  };
  constexpr Part kParts[kva001y::kFieldsPerLine] = {{1, 4}, {5, 13}, {18, 13}, {31, 11}, {42, 13}, {55, 14}, {69, 12}};
  std::array<ScreenField, kva001y::kFieldCount> f{};
  for (int j = 1; j <= kva001y::kLines; ++j) {
    for (int p = 0; p < kva001y::kFieldsPerLine; ++p) {
      const int no = kva001y::yearField(j) + p;
      f[static_cast<std::size_t>(no - 1)] = ScreenField{
          no, 2 + j, kParts[p].col, kParts[p].width, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false};
    }
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001yFields = detail::yearLineFields();

inline constexpr ScreenDef kKva001y{.name = "KVA001Y",
                                    .areas = kKva001yAreas,
                                    .texts = kKva001yTexts,
                                    .fields = kKva001yFields,
                                    .ownKeys = kSchedulePageKeys};
static_assert(fitsOn80x25(kKva001y), "KVA001Y does not fit");

}  // namespace kv::worksheet::screens
