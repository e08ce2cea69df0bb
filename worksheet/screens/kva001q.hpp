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
    ScreenText{23, 19, Colour::Text, "ENTER  HOME=FIRST PAGE  CTRL-END (ESC L)=LAST PAGE  F1=HELP"},
};

namespace detail {
constexpr std::array<ScreenField, kva001q::kGoToPeriod> extraScheduleLineFields() {
  struct Part {
    int col, width;
    Colour colour;
    FormId form;
  };
  // clang-format off
  constexpr Part kParts[kva001q::kFieldsPerLine] = {
      {4, 3, Colour::Text, FormId::Period30},    {7, 1, Colour::Text, FormId::AsStored},
      {8, 13, Colour::Field, FormId::AsStored},  {22, 13, Colour::Field, FormId::AsStored},
      {36, 13, Colour::Field, FormId::AsStored}, {50, 13, Colour::Field, FormId::AsStored},
      {65, 13, Colour::Field, FormId::AsStored},
  };
  // clang-format on
  std::array<ScreenField, kva001q::kGoToPeriod> f{};
  for (int j = 1; j <= kva001q::kLines; ++j) {
    for (int p = 0; p < kva001q::kFieldsPerLine; ++p) {
      const int no = kva001q::periodField(j) + p;
      const Part& part = kParts[p];
      f[static_cast<std::size_t>(no - 1)] =
          ScreenField{no, 2 + j, part.col, part.width, part.colour, Kind::Display, part.form, "", 0, 0, false};
    }
  }
  constexpr int kGo = kva001q::kGoToPeriod;
  f[kGo - 1] = ScreenField{kGo, 23, 15, 3, Colour::Field, Kind::Whole, FormId::Whole30, "", kGo, kGo, false};
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001qFields = detail::extraScheduleLineFields();

inline constexpr ScreenDef kKva001q{.name = "KVA001Q",
                                    .areas = kKva001qAreas,
                                    .texts = kKva001qTexts,
                                    .fields = kKva001qFields,
                                    .ownKeys = kViewerKeys};
static_assert(fitsOn80x25(kKva001q), "KVA001Q does not fit");

}  // namespace kv::worksheet::screens
