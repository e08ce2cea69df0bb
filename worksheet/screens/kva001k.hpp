#pragma once
/// KVA001K: the EQUAL terms under the viewer's header.

#include "viewer_common.hpp"

namespace kv::worksheet::screens {

namespace kva001k {
inline constexpr int kQualifyingRate = 1, kPaymentChange = 2;
}  // namespace kva001k

// The payment change is painted over the blanks of its label line.
inline constexpr std::array kKva001kTexts{
    //         row col colour        text
    ScreenText{12, 16, Colour::Text, "QUALIFYING INTEREST RATE:"},
    ScreenText{14, 17, Colour::Text, "BORROWER PAYMENT CHANGE:      (13 for Take One)"},
    ScreenText{15, 47, Colour::Text, "(25 for Take Two)"},
};

// clang-format off
inline constexpr std::array kKva001kFields{
    //          no row col wid colour         kind            form                 allowed next prev autoExit
    ScreenField{1, 12, 42, 6, Colour::Field, Kind::Display, FormId::Rate23,       "", 0, 0, false},
    ScreenField{2, 14, 42, 3, Colour::Field, Kind::Display, FormId::ZeroFilled30, "", 0, 0, false},
};
// clang-format on

inline constexpr ScreenDef kKva001k{.name = "KVA001K",
                                    .areas = kInformationAreas,
                                    .texts = kKva001kTexts,
                                    .fields = kKva001kFields,
                                    .ownKeys = kViewerKeys};
static_assert(fitsOn80x25(kKva001k), "KVA001K does not fit");

}  // namespace kv::worksheet::screens
