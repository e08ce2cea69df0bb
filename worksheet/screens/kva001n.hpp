#pragma once
/// KVA001N: the retrieve/save window over rows 7 to 24 of the entry screen.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001n {
inline constexpr int kFileName = 1, kFunction = 2, kMessage1 = 3, kMessage2 = 4, kMessage3 = 5;
inline constexpr int kNameLength = 8, kMessageLength = 50;
}  // namespace kva001n

// The framed box, and the key line from column 21 on, so that only "KOR/VALD:  F1=HELP" stays visible.
inline constexpr std::array kKva001nAreas{
    ScreenArea{7, 5, 23, 76, Colour::Text},
    ScreenArea{24, 21, 24, 80, Colour::Text},
};

inline constexpr std::array kKva001nFrames{ScreenFrame{7, 5, 23, 76, FrameStyle::Double, Colour::Text}};

inline constexpr std::array kKva001nTexts{
    //         row col colour           text
    ScreenText{8, 27, Colour::Heading, "RETRIEVE/SAVE AMORT INFORMATION "},
    ScreenText{11, 32, Colour::Text, "File Name:"},
    ScreenText{13, 33, Colour::Text, "Function:"},
    ScreenText{13, 51, Colour::Text, "R = Retrieve"},
    ScreenText{14, 51, Colour::Text, "S = Save"},
};

// clang-format off
inline constexpr std::array kKva001nFields{
    //          no row col wid colour         kind            form              allowed next prev autoExit
    ScreenField{1, 11, 43,  8, Colour::Field, Kind::Text,    FormId::AsStored, "",     2, 2, false},
    ScreenField{2, 13, 43,  1, Colour::Field, Kind::Choice,  FormId::AsStored, "R S",  1, 1, false},
    ScreenField{3, 17, 16, 50, Colour::Field, Kind::Display, FormId::AsStored, "",     0, 0, false},
    ScreenField{4, 19, 16, 50, Colour::Field, Kind::Display, FormId::AsStored, "",     0, 0, false},
    ScreenField{5, 21, 16, 50, Colour::Field, Kind::Display, FormId::AsStored, "",     0, 0, false},
};
// clang-format on

inline constexpr ScreenDef kKva001n{"KVA001N", kKva001nAreas, kKva001nFrames, kKva001nTexts, kKva001nFields};
static_assert(fitsOn80x25(kKva001n), "KVA001N does not fit");

}  // namespace kv::worksheet::screens
