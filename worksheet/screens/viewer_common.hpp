#pragma once
/// What the viewer's screens share: the information screens paint rows 11 to 22 under the header.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

inline constexpr std::array kInformationAreas{ScreenArea{11, 1, 22, 80, Colour::Text}};

/// Home goes to the first schedule page and Ctrl-End (Esc L) to the last, from every screen of the viewer.
inline constexpr std::array kViewerKeys{key::kHome, key::kCtrlEnd};
/// The schedule pages also take F9, which turns them into the loan's years and back.
inline constexpr std::array kSchedulePageKeys{key::kHome, key::kCtrlEnd, key::kF9};

}  // namespace kv::worksheet::screens
