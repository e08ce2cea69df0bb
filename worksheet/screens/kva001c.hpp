#pragma once
/// KVA001C: the help window, eight lines of one help page over the screen underneath.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001c {
inline constexpr int kLines = 8;
inline constexpr int kLineWidth = 60;
/// Help line n (1..8) is field n.
constexpr int lineField(int n) { return n; }
}  // namespace kva001c

// Only the window's rectangle is cleared: the screen underneath stays visible around it.
inline constexpr std::array kKva001cAreas{ScreenArea{7, 5, 19, 76, Colour::Text}};
inline constexpr std::array kKva001cFrames{ScreenFrame{7, 5, 19, 76, FrameStyle::Double, Colour::Text}};

inline constexpr std::array kKva001cTexts{
    //         row col colour           text
    ScreenText{8, 35, Colour::Heading, "HELP SCREEN"},
    ScreenText{18, 61, Colour::Heading, "END = EXIT "},
};

// clang-format off
inline constexpr std::array kKva001cFields{
    //          no row col wid colour           kind           form              allowed next prev autoExit
    ScreenField{1, 10, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
    ScreenField{2, 11, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
    ScreenField{3, 12, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
    ScreenField{4, 13, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
    ScreenField{5, 14, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
    ScreenField{6, 15, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
    ScreenField{7, 16, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
    ScreenField{8, 17, 11, 60, Colour::Heading, Kind::Display, FormId::AsStored, "",     0,   0,   false},
};
// clang-format on

inline constexpr ScreenDef kKva001c{"KVA001C", kKva001cAreas, kKva001cFrames, kKva001cTexts, kKva001cFields};
static_assert(fitsOn80x25(kKva001c), "KVA001C does not fit");
static_assert(kKva001cFields.size() == kva001c::kLines);

}  // namespace kv::worksheet::screens
