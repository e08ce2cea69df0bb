#pragma once
/// KVA001T: the totals box over the viewer's screen; any key closes it.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001t {
inline constexpr int kPrincipal = 1, kInterest = 2, kPayments = 3, kPaymentCount = 4, kFinalPeriod = 5;
}  // namespace kva001t

// The box's margin reaches over the whole of the schedule's principal and balance columns on its rows, and the
// due dates beside them: a figure it only partly covered would read as another figure (100,000.00 as 00,000.00).
inline constexpr std::array kKva001tAreas{ScreenArea{11, 11, 20, 80, Colour::Text}};

inline constexpr std::array kKva001tFrames{
    ScreenFrame{11, 19, 20, 62, FrameStyle::Double, Colour::Text},
    ScreenFrame{12, 21, 19, 60, FrameStyle::Double, Colour::Text},
};

inline constexpr std::array kKva001tTexts{
    //         row col colour        text
    ScreenText{14, 25, Colour::Text, "Total Principal:"},  ScreenText{15, 25, Colour::Text, "Total Interest :"},
    ScreenText{16, 41, Colour::Text, "═════════════════"}, ScreenText{17, 25, Colour::Text, "Total Payments :"},
    ScreenText{18, 23, Colour::Text, "Payments:"},         ScreenText{18, 39, Colour::Text, "Final Period:"},
};

inline constexpr std::array kKva001tFields{
    //          no row col wid colour         kind            form                   allowed next prev autoExit
    ScreenField{1, 14, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{2, 15, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{3, 17, 42, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "", 0, 0, false},
    ScreenField{4, 18, 33, 3, Colour::Field, Kind::Display, FormId::Whole30, "", 0, 0, false},
    ScreenField{5, 18, 53, 3, Colour::Field, Kind::Display, FormId::Whole30, "", 0, 0, false},
};

inline constexpr ScreenDef kKva001t{"KVA001T",          kKva001tAreas, kKva001tFrames, kKva001tTexts, kKva001tFields,
                                    /*anyKeyEnds=*/true};
static_assert(fitsOn80x25(kKva001t), "KVA001T does not fit");
static_assert(textColumns("═════════════════") == 17, "the rule runs from column 41 to 57");

}  // namespace kv::worksheet::screens
