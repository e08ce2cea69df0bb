#pragma once
/// KVA001J: the EQUAL terms.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001j {
inline constexpr int kQualifyingRate = 1, kPaymentChange = 2, kLastField = 2;
}  // namespace kva001j

inline constexpr std::array kKva001jTexts{
    //         row col colour           text
    ScreenText{8, 30, Colour::Heading, "EQUAL LOAN INFORMATION"},
    ScreenText{12, 17, Colour::Text, "QUALIFYING INTEREST RATE:"},
    ScreenText{14, 17, Colour::Text, "BORROWER PAYMENT CHANGE:"},
    ScreenText{14, 50, Colour::Text, "(13 for Take One)"},
    ScreenText{15, 50, Colour::Text, "(25 for Take Two)"},
    ScreenText{24, 32, Colour::Heading, "F3=DONE"},
};

// clang-format off
inline constexpr std::array kKva001jFields{
    //          no row col wid colour         kind            form                 allowed  next prev autoExit
    ScreenField{1, 12, 43, 6, Colour::Field, Kind::Decimal, FormId::Rate23,       "",      2, 2, false, "QUALIFYING INTEREST RATE"},
    ScreenField{2, 14, 43, 3, Colour::Field, Kind::Whole,   FormId::ZeroFilled30, kTakes,  1, 1, false, "BORROWER PAYMENT CHANGE"},
};
// clang-format on

inline constexpr ScreenDef kKva001j{"KVA001J", kTermScreenAreas, kShortTermFrame, kKva001jTexts, kKva001jFields};
static_assert(fitsOn80x25(kKva001j), "KVA001J does not fit");

}  // namespace kv::worksheet::screens
