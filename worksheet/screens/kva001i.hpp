#pragma once
/// KVA001I: one page of the schedule, twenty periods; the header's key line stays below it.

#include "viewer_common.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001i {
inline constexpr int kLines = 20;
inline constexpr int kFieldsPerLine = 6;
// Line j (1..20) on screen row 2 + j; the amounts are text fields so that a line past the final period is blank.
constexpr int periodField(int j) { return kFieldsPerLine * (j - 1) + 1; }
constexpr int pointField(int j) { return kFieldsPerLine * (j - 1) + 2; }
constexpr int principalField(int j) { return kFieldsPerLine * (j - 1) + 3; }
constexpr int interestField(int j) { return kFieldsPerLine * (j - 1) + 4; }
constexpr int paymentField(int j) { return kFieldsPerLine * (j - 1) + 5; }
constexpr int balanceField(int j) { return kFieldsPerLine * (j - 1) + 6; }
/// The period to go to: typed below the page, then Enter.
inline constexpr int kGoToPeriod = kLines * kFieldsPerLine + 1;
/// KVA001I with due dates: the same fields, the balance three columns to the left, then line j's due date.
constexpr int dueDateField(int j) { return kGoToPeriod + j; }
/// An adjustable or step loan's pages: line j's rate in force, after the due dates (whose fields stay in
/// place, unused on a page without them).
constexpr int rateField(int j) { return kGoToPeriod + kLines + j; }
}  // namespace kva001i

inline constexpr std::array kKva001iAreas{ScreenArea{1, 1, 23, 80, Colour::Text}};

inline constexpr std::array kKva001iTexts{
    //         row col colour        text
    ScreenText{1, 14, Colour::Text, "PRINCIPAL"},
    ScreenText{1, 31, Colour::Text, "INTEREST"},
    ScreenText{1, 48, Colour::Text, "PAYMENT"},
    ScreenText{1, 66, Colour::Text, "BALANCE"},
    ScreenText{23, 2, Colour::Text, "GO TO PERIOD"},
    ScreenText{23, 19, Colour::Text, "ENTER  HOME=FIRST  CTRL-END (ESC L)=LAST  F9=YEARS  F1=HELP"},
};

// A loan with a first payment date shows each period's due date, MM/DD/YY, in columns 72 to 79.
inline constexpr std::array kKva001iDatedTexts{
    //         row col colour        text
    ScreenText{1, 14, Colour::Text, "PRINCIPAL"},
    ScreenText{1, 31, Colour::Text, "INTEREST"},
    ScreenText{1, 48, Colour::Text, "PAYMENT"},
    ScreenText{1, 63, Colour::Text, "BALANCE"},
    ScreenText{1, 72, Colour::Text, "DUE DATE"},
    ScreenText{23, 2, Colour::Text, "GO TO PERIOD"},
    ScreenText{23, 19, Colour::Text, "ENTER  HOME=FIRST  CTRL-END (ESC L)=LAST  F9=YEARS  F1=HELP"},
};

// The rate in force at the right of the balance; with due dates too the amounts close up to make room.
inline constexpr std::array kKva001iRatedTexts{
    //         row col colour        text
    ScreenText{1, 14, Colour::Text, "PRINCIPAL"},
    ScreenText{1, 31, Colour::Text, "INTEREST"},
    ScreenText{1, 48, Colour::Text, "PAYMENT"},
    ScreenText{1, 66, Colour::Text, "BALANCE"},
    ScreenText{1, 77, Colour::Text, "RATE"},
    ScreenText{23, 2, Colour::Text, "GO TO PERIOD"},
    ScreenText{23, 19, Colour::Text, "ENTER  HOME=FIRST  CTRL-END (ESC L)=LAST  F9=YEARS  F1=HELP"},
};
inline constexpr std::array kKva001iDatedRatedTexts{
    //         row col colour        text
    ScreenText{1, 12, Colour::Text, "PRINCIPAL"},
    ScreenText{1, 27, Colour::Text, "INTEREST"},
    ScreenText{1, 42, Colour::Text, "PAYMENT"},
    ScreenText{1, 56, Colour::Text, "BALANCE"},
    ScreenText{1, 66, Colour::Text, "RATE"},
    ScreenText{1, 72, Colour::Text, "DUE DATE"},
    ScreenText{23, 2, Colour::Text, "GO TO PERIOD"},
    ScreenText{23, 19, Colour::Text, "ENTER  HOME=FIRST  CTRL-END (ESC L)=LAST  F9=YEARS  F1=HELP"},
};

namespace detail {
template <bool Dated, bool Rated = false>
constexpr auto scheduleLineFields() {
  struct Part {
    int col, width;
    Colour colour;
    FormId form;
  };
  // clang-format off
  constexpr Part kParts[kva001i::kFieldsPerLine] = {
      {4, 3, Colour::Text, FormId::Period30},   {7, 1, Colour::Text, FormId::AsStored},
      {11, 13, Colour::Field, FormId::AsStored}, {27, 13, Colour::Field, FormId::AsStored},
      {43, 13, Colour::Field, FormId::AsStored}, {Dated ? 58 : 61, 13, Colour::Field, FormId::AsStored},
  };
  constexpr Part kDatedRated[kva001i::kFieldsPerLine] = {
      {4, 3, Colour::Text, FormId::Period30},   {7, 1, Colour::Text, FormId::AsStored},
      {8, 13, Colour::Field, FormId::AsStored},  {22, 13, Colour::Field, FormId::AsStored},
      {36, 13, Colour::Field, FormId::AsStored}, {50, 13, Colour::Field, FormId::AsStored},
  };
  // clang-format on
  constexpr std::size_t kCount = static_cast<std::size_t>(
      kva001i::kGoToPeriod + (Dated || Rated ? kva001i::kLines : 0) + (Rated ? kva001i::kLines : 0));
  std::array<ScreenField, kCount> f{};
  for (int j = 1; j <= kva001i::kLines; ++j) {
    for (int p = 0; p < kva001i::kFieldsPerLine; ++p) {
      const int no = kva001i::periodField(j) + p;
      const Part& part = Dated && Rated ? kDatedRated[p] : kParts[p];
      f[static_cast<std::size_t>(no - 1)] =
          ScreenField{no, 2 + j, part.col, part.width, part.colour, Kind::Display, part.form, "", 0, 0, false};
    }
    if constexpr (Dated || Rated) {
      // without dates their numbers hold a blank column, so the rates are numbered as on the dated page
      const int no = kva001i::dueDateField(j);
      f[static_cast<std::size_t>(no - 1)] =
          Dated ? ScreenField{no, 2 + j, 72, 8, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false}
                : ScreenField{no, 2 + j, 74, 1, Colour::Text, Kind::Display, FormId::AsStored, "", 0, 0, false};
    }
    if constexpr (Rated) {
      const int no = kva001i::rateField(j);
      f[static_cast<std::size_t>(no - 1)] =
          ScreenField{no, 2 + j, Dated ? 64 : 75, 6, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false};
    }
  }
  constexpr int kGo = kva001i::kGoToPeriod;
  f[kGo - 1] = ScreenField{kGo, 23, 15, 3, Colour::Field, Kind::Whole, FormId::Whole30, "", kGo, kGo, false};
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001iFields = detail::scheduleLineFields<false>();
inline constexpr std::array kKva001iDatedFields = detail::scheduleLineFields<true>();

inline constexpr ScreenDef kKva001i{.name = "KVA001I",
                                    .areas = kKva001iAreas,
                                    .texts = kKva001iTexts,
                                    .fields = kKva001iFields,
                                    .ownKeys = kSchedulePageKeys};
static_assert(fitsOn80x25(kKva001i), "KVA001I does not fit");
inline constexpr ScreenDef kKva001iDated{.name = "KVA001I",
                                         .areas = kKva001iAreas,
                                         .texts = kKva001iDatedTexts,
                                         .fields = kKva001iDatedFields,
                                         .ownKeys = kSchedulePageKeys};
static_assert(fitsOn80x25(kKva001iDated), "KVA001I with due dates does not fit");
inline constexpr std::array kKva001iRatedFields = detail::scheduleLineFields<false, true>();
inline constexpr std::array kKva001iDatedRatedFields = detail::scheduleLineFields<true, true>();
inline constexpr ScreenDef kKva001iRated{.name = "KVA001I",
                                         .areas = kKva001iAreas,
                                         .texts = kKva001iRatedTexts,
                                         .fields = kKva001iRatedFields,
                                         .ownKeys = kSchedulePageKeys};
static_assert(fitsOn80x25(kKva001iRated), "KVA001I with the rate does not fit");
inline constexpr ScreenDef kKva001iDatedRated{.name = "KVA001I",
                                              .areas = kKva001iAreas,
                                              .texts = kKva001iDatedRatedTexts,
                                              .fields = kKva001iDatedRatedFields,
                                              .ownKeys = kSchedulePageKeys};
static_assert(fitsOn80x25(kKva001iDatedRated), "KVA001I with due dates and the rate does not fit");

}  // namespace kv::worksheet::screens
