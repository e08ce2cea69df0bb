#pragma once
/// KVA001Q: a page of the schedule of a loan with extra payments, twenty periods with the extra paid in each
/// between the payment and the balance; the columns sit closer than KVA001I's so that all five fit.

#include "viewer_common.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001q {
inline constexpr int kLines = 20;
inline constexpr int kFieldsPerLine = 7;
// Line j (1..20) on screen row 2 + j.
constexpr int periodField(int j) { return kFieldsPerLine * (j - 1) + 1; }
constexpr int pointField(int j) { return kFieldsPerLine * (j - 1) + 2; }
constexpr int principalField(int j) { return kFieldsPerLine * (j - 1) + 3; }
constexpr int interestField(int j) { return kFieldsPerLine * (j - 1) + 4; }
constexpr int paymentField(int j) { return kFieldsPerLine * (j - 1) + 5; }
constexpr int extraField(int j) { return kFieldsPerLine * (j - 1) + 6; }
constexpr int balanceField(int j) { return kFieldsPerLine * (j - 1) + 7; }
/// The period to go to: typed below the page, then Enter, as on KVA001I.
inline constexpr int kGoToPeriod = kLines * kFieldsPerLine + 1;
/// KVA001Q with due dates: line j's due date.
constexpr int dueDateField(int j) { return kGoToPeriod + j; }
}  // namespace kva001q

inline constexpr std::array kKva001qAreas{ScreenArea{1, 1, 23, 80, Colour::Text}};

// Each heading ends over its column's last digit, as KVA001I's do.
inline constexpr std::array kKva001qTexts{
    //         row col colour        text
    ScreenText{1, 11, Colour::Text, "PRINCIPAL"},
    ScreenText{1, 26, Colour::Text, "INTEREST"},
    ScreenText{1, 41, Colour::Text, "PAYMENT"},
    ScreenText{1, 57, Colour::Text, "EXTRA"},
    ScreenText{1, 70, Colour::Text, "BALANCE"},
    ScreenText{23, 2, Colour::Text, "GO TO PERIOD"},
    ScreenText{23, 19, Colour::Text, "ENTER  HOME=FIRST  CTRL-END (ESC L)=LAST  F9=YEARS  F1=HELP"},
};

// With due dates (MM/DD/YY in columns 72 to 79, as on KVA001I) the period and the amounts move left.
inline constexpr std::array kKva001qDatedTexts{
    //         row col colour        text
    ScreenText{1, 8, Colour::Text, "PRINCIPAL"},
    ScreenText{1, 22, Colour::Text, "INTEREST"},
    ScreenText{1, 36, Colour::Text, "PAYMENT"},
    ScreenText{1, 51, Colour::Text, "EXTRA"},
    ScreenText{1, 62, Colour::Text, "BALANCE"},
    ScreenText{1, 72, Colour::Text, "DUE DATE"},
    ScreenText{23, 2, Colour::Text, "GO TO PERIOD"},
    ScreenText{23, 19, Colour::Text, "ENTER  HOME=FIRST  CTRL-END (ESC L)=LAST  F9=YEARS  F1=HELP"},
};

namespace detail {
template <bool Dated>
constexpr auto extraScheduleLineFields() {
  struct Part {
    int col, width;
    Colour colour;
    FormId form;
  };
  // clang-format off
  constexpr Part kPlain[kva001q::kFieldsPerLine] = {
      {4, 3, Colour::Text, FormId::Period30},    {7, 1, Colour::Text, FormId::AsStored},
      {8, 13, Colour::Field, FormId::AsStored},  {22, 13, Colour::Field, FormId::AsStored},
      {36, 13, Colour::Field, FormId::AsStored}, {50, 13, Colour::Field, FormId::AsStored},
      {65, 13, Colour::Field, FormId::AsStored},
  };
  constexpr Part kDated[kva001q::kFieldsPerLine] = {
      {1, 3, Colour::Text, FormId::Period30},    {4, 1, Colour::Text, FormId::AsStored},
      {5, 13, Colour::Field, FormId::AsStored},  {18, 13, Colour::Field, FormId::AsStored},
      {31, 13, Colour::Field, FormId::AsStored}, {44, 13, Colour::Field, FormId::AsStored},
      {57, 13, Colour::Field, FormId::AsStored},
  };
  // clang-format on
  constexpr std::size_t kCount = static_cast<std::size_t>(kva001q::kGoToPeriod + (Dated ? kva001q::kLines : 0));
  std::array<ScreenField, kCount> f{};
  for (int j = 1; j <= kva001q::kLines; ++j) {
    for (int p = 0; p < kva001q::kFieldsPerLine; ++p) {
      const int no = kva001q::periodField(j) + p;
      const Part& part = Dated ? kDated[p] : kPlain[p];
      f[static_cast<std::size_t>(no - 1)] =
          ScreenField{no, 2 + j, part.col, part.width, part.colour, Kind::Display, part.form, "", 0, 0, false};
    }
    if constexpr (Dated) {
      const int no = kva001q::dueDateField(j);
      f[static_cast<std::size_t>(no - 1)] =
          ScreenField{no, 2 + j, 72, 8, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false};
    }
  }
  constexpr int kGo = kva001q::kGoToPeriod;
  f[kGo - 1] = ScreenField{kGo, 23, 15, 3, Colour::Field, Kind::Whole, FormId::Whole30, "", kGo, kGo, false};
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001qFields = detail::extraScheduleLineFields<false>();
inline constexpr std::array kKva001qDatedFields = detail::extraScheduleLineFields<true>();

inline constexpr ScreenDef kKva001q{.name = "KVA001Q",
                                    .areas = kKva001qAreas,
                                    .texts = kKva001qTexts,
                                    .fields = kKva001qFields,
                                    .ownKeys = kSchedulePageKeys};
static_assert(fitsOn80x25(kKva001q), "KVA001Q does not fit");
inline constexpr ScreenDef kKva001qDated{.name = "KVA001Q",
                                         .areas = kKva001qAreas,
                                         .texts = kKva001qDatedTexts,
                                         .fields = kKva001qDatedFields,
                                         .ownKeys = kSchedulePageKeys};
static_assert(fitsOn80x25(kKva001qDated), "KVA001Q with due dates does not fit");

}  // namespace kv::worksheet::screens
