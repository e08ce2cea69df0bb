#pragma once
/// What the three supplementary term screens share: a whole screen with a double frame and F3=DONE.

#include "loan/allowed.hpp"
#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

inline constexpr std::array kTermScreenAreas{kWholeScreen};
inline constexpr std::array kTallTermFrame{ScreenFrame{7, 5, 23, 76, FrameStyle::Double, Colour::Text}};
inline constexpr std::array kShortTermFrame{ScreenFrame{7, 5, 19, 76, FrameStyle::Double, Colour::Text}};

// The allowed values of the fields whose terms the loan model bounds.
inline constexpr std::string_view kDates = loan::kSixDigitDatesAllowed;
inline constexpr std::string_view kTakes = loan::kPaymentChangesAllowed;

}  // namespace kv::worksheet::screens
