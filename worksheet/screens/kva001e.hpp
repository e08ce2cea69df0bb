#pragma once
/// KVA001E: an entered payment that differs from the calculated one, and the choice between them.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001e {
inline constexpr int kMark = 1, kCalculated = 2, kEntered = 3;
}  // namespace kva001e

inline constexpr std::array kKva001eAreas{kWholeScreen};

inline constexpr std::array kKva001eFrames{
    ScreenFrame{7, 5, 23, 76, FrameStyle::Double, Colour::Text},
    ScreenFrame{18, 14, 22, 67, FrameStyle::SingleAcrossDoubleDown, Colour::Text},
};

inline constexpr std::array kKva001eTexts{
    //         row col colour           text
    ScreenText{8, 28, Colour::Heading, "ENTERED P & I DIFFERS FROM "},
    ScreenText{9, 31, Colour::Heading, "THE CALCULATED P & I"},
    ScreenText{13, 21, Colour::Text, "PRESS ENTER TO USE CALCULATED  P & I  OR"},
    ScreenText{15, 16, Colour::Text, "INPUT AN X HERE TO USE ENTERED  P & I     (     )"},
    ScreenText{19, 20, Colour::Text, "CALCULATED  P & I"},
    ScreenText{21, 20, Colour::Text, "ENTERED"},
    ScreenText{21, 32, Colour::Text, "P & I"},
};

// clang-format off
inline constexpr std::array kKva001eFields{
    //          no row col wid colour         kind            form                  allowed next prev autoExit
    ScreenField{1, 15, 61, 1, Colour::Field, Kind::Choice,  FormId::AsStored,     " X",   1,   1,   true},
    ScreenField{2, 19, 45, 17, Colour::Field, Kind::Display, FormId::LongMoney112, "",    0,   0,   false},
    ScreenField{3, 21, 45, 17, Colour::Field, Kind::Display, FormId::LongMoney112, "",    0,   0,   false},
};
// clang-format on

inline constexpr ScreenDef kKva001e{"KVA001E", kKva001eAreas, kKva001eFrames, kKva001eTexts, kKva001eFields};
static_assert(fitsOn80x25(kKva001e), "KVA001E does not fit");

}  // namespace kv::worksheet::screens
