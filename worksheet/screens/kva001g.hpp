/*
 * Lays out fifteen display-only figures of an adjustable-rate loan on rows 12 to 20, in two
 * columns. It has no title or key line of its own, so the KVA001F header must already be on the
 * screen. It takes the same viewer keys as that header, and its area is the one the step and EQUAL
 * pages use too, so these pages can take each other's place below the rule on row 10.
 */
#pragma once
/// KVA001G: the adjustable-rate terms under the viewer's header.

#include "viewer_common.hpp"

namespace kv::worksheet::screens {

namespace kva001g {
// Numbers run left to right, then down: on row 14 the index rate is 3 and the margin beside it is
// 4. They must match the no column of the field table, which is written out by hand.
inline constexpr int kIndexUsed = 1, kIndexDate = 2, kIndexRate = 3, kMargin = 4, kIncreaseCap = 5;
// Each cap stands beside the limit on the same side: increase cap 5 with maximum 6 on row 15,
// decrease cap 7 with minimum 8 on row 16.
inline constexpr int kMaxRate = 6, kDecreaseCap = 7, kMinRate = 8, kFirstRateChange = 9, kRateFrequency = 10;
// Fields 10 and 12 carry the same "FREQUENCY (months):" label, so only the row tells them apart:
// 17 is the rate's, 18 the payment's.
inline constexpr int kFirstPaymentChange = 11, kPaymentFrequency = 12, kMaxPaymentChange = 13;
// The maximum balance is a percentage but takes the whole-number form in three columns, as 125
// would fill it, while the other percentages have six columns and the rate form.
inline constexpr int kMaxBalance = 14, kProjectedRate = 15;
}  // namespace kva001g

// Labels end in column 32 on the left and 61 on the right, one blank before their values at 34 and
// 63. A reworded label needs a new start column: "INDEX %:" has 8 characters, so it starts at 33 -
// 8 = 25.
inline constexpr std::array kKva001gTexts{
    //         row col colour        text
    ScreenText{12, 22, Colour::Text, "INDEX USED:"},
    ScreenText{13, 22, Colour::Text, "INDEX DATE:"},
    ScreenText{14, 25, Colour::Text, "INDEX %:"},
    ScreenText{14, 53, Colour::Text, "MARGIN %:"},
    ScreenText{15, 13, Colour::Text, "RATE INCREASE CAP %:"},
    ScreenText{15, 47, Colour::Text, "MAXIMUM RATE %:"},
    ScreenText{16, 13, Colour::Text, "RATE DECREASE CAP %:"},
    ScreenText{16, 47, Colour::Text, "MINIMUM RATE %:"},
    ScreenText{17, 8, Colour::Text, "1st RATE CHANGE (months):"},
    ScreenText{17, 43, Colour::Text, "FREQUENCY (months):"},
    ScreenText{18, 5, Colour::Text, "1st PAYMENT CHANGE (months):"},
    ScreenText{18, 43, Colour::Text, "FREQUENCY (months):"},
    ScreenText{19, 8, Colour::Text, "MAXIMUM PAYMENT CHANGE %:"},
    ScreenText{20, 10, Colour::Text, "MAXIMUM LOAN BALANCE %:"},
    ScreenText{20, 45, Colour::Text, "PROJECTED RATE %:"},
};

// clang-format off
inline constexpr std::array kKva001gFields{
    //          no  row col wid colour         kind            form             allowed next prev autoExit
    ScreenField{1,  12, 34, 30, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{2,  13, 34,  8, Colour::Field, Kind::Display, FormId::Date60,   "", 0, 0, false},
    ScreenField{3,  14, 34,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
    ScreenField{4,  14, 63,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
    ScreenField{5,  15, 34,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
    ScreenField{6,  15, 63,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
    ScreenField{7,  16, 34,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
    ScreenField{8,  16, 63,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
    ScreenField{9,  17, 34,  3, Colour::Field, Kind::Display, FormId::Whole30,  "", 0, 0, false},
    ScreenField{10, 17, 63,  3, Colour::Field, Kind::Display, FormId::Whole30,  "", 0, 0, false},
    ScreenField{11, 18, 34,  3, Colour::Field, Kind::Display, FormId::Whole30,  "", 0, 0, false},
    ScreenField{12, 18, 63,  3, Colour::Field, Kind::Display, FormId::Whole30,  "", 0, 0, false},
    ScreenField{13, 19, 34,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
    ScreenField{14, 20, 34,  3, Colour::Field, Kind::Display, FormId::Whole30,  "", 0, 0, false},
    ScreenField{15, 20, 63,  6, Colour::Field, Kind::Display, FormId::Rate23,   "", 0, 0, false},
};
// clang-format on

inline constexpr ScreenDef kKva001g{.name = "KVA001G",
                                    .areas = kInformationAreas,
                                    .texts = kKva001gTexts,
                                    .fields = kKva001gFields,
                                    .ownKeys = kViewerKeys};
// Stops the build if the layout outgrows the screen; it does not compare the field constants with
// the table.
static_assert(fitsOn80x25(kKva001g), "KVA001G does not fit");

}  // namespace kv::worksheet::screens
