#pragma once
/// KVA001U: the totals box of a loan with extra payments: KVA001T's totals, the extras paid and the final
/// period, and beside them the same loan without the extras; any key closes it.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001u {
inline constexpr int kPrincipal = 1, kInterest = 2, kPayments = 3, kPaymentCount = 4, kFinalPeriod = 5;
inline constexpr int kTotalExtra = 6, kFinalPeriodWithout = 7, kInterestWithout = 8, kInterestSaved = 10;
/// Text, right-aligned: a loan whose payment is recast may run longer with extras, so it may be negative.
inline constexpr int kPeriodsSaved = 9;
}  // namespace kva001u

// As KVA001T's, the margin covers the whole of the principal and balance columns of KVA001Q on its rows.
inline constexpr std::array kKva001uAreas{ScreenArea{4, 8, 22, 80, Colour::Text}};

inline constexpr std::array kKva001uFrames{
    ScreenFrame{4, 17, 22, 64, FrameStyle::Double, Colour::Text},
    ScreenFrame{5, 19, 21, 62, FrameStyle::Double, Colour::Text},
};

inline constexpr std::array kKva001uTexts{
    //         row col colour           text
    ScreenText{7, 23, Colour::Text, "Total Principal:"},
    ScreenText{8, 23, Colour::Text, "Total Interest :"},
    ScreenText{9, 41, Colour::Text, "═════════════════"},
    ScreenText{10, 23, Colour::Text, "Total Payments :"},
    ScreenText{11, 23, Colour::Text, "Payments:"},
    ScreenText{11, 39, Colour::Text, "Final Period:"},
    ScreenText{13, 23, Colour::Text, "Extra Payments :"},
    ScreenText{15, 23, Colour::Heading, "WITHOUT THE EXTRA PAYMENTS"},
    ScreenText{16, 23, Colour::Text, "Final Period   :"},
    ScreenText{17, 23, Colour::Text, "Total Interest :"},
    ScreenText{18, 23, Colour::Text, "Periods Saved  :"},
    ScreenText{19, 23, Colour::Text, "Interest Saved :"},
};

// clang-format off
inline constexpr std::array kKva001uFields{
    //          no row col wid colour         kind            form                   allowed next prev autoExit
    ScreenField{1,  7, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{2,  8, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{3, 10, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{4, 11, 33,  3, Colour::Field, Kind::Display, FormId::Whole30,       "", 0, 0, false},
    ScreenField{5, 11, 53,  3, Colour::Field, Kind::Display, FormId::Whole30,       "", 0, 0, false},
    ScreenField{6, 13, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{7, 16, 53,  3, Colour::Field, Kind::Display, FormId::Whole30,       "", 0, 0, false},
    ScreenField{8, 17, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{9, 18, 52,  4, Colour::Field, Kind::Display, FormId::AsStored,      "", 0, 0, false},
    ScreenField{10, 19, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
};
// clang-format on

inline constexpr ScreenDef kKva001u{"KVA001U",          kKva001uAreas, kKva001uFrames, kKva001uTexts, kKva001uFields,
                                    /*anyKeyEnds=*/true};
static_assert(fitsOn80x25(kKva001u), "KVA001U does not fit");

}  // namespace kv::worksheet::screens
