#pragma once
/// KVA001S: the borrower's summary over the viewer's screen, shown after the totals box; any key closes it.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001s {
inline constexpr int kLines = 19;
inline constexpr int kWidth = 70;
/// Summary line k (1..19) on screen row 3 + k.
constexpr int lineField(int k) { return k; }
}  // namespace kva001s

// above the key line, which the pages after it do not paint again
inline constexpr std::array kKva001sAreas{ScreenArea{1, 1, 23, 80, Colour::Text}};
inline constexpr std::array kKva001sFrames{ScreenFrame{1, 3, 23, 78, FrameStyle::Double, Colour::Text}};

inline constexpr std::array kKva001sTexts{
    //         row col colour           text
    ScreenText{2, 30, Colour::Heading, "SUMMARY OF THE LOAN"},
    ScreenText{23, 27, Colour::Heading, " PRESS ANY KEY TO RETURN "},
};

namespace detail {
constexpr std::array<ScreenField, kva001s::kLines> summaryLineFields() {
  std::array<ScreenField, kva001s::kLines> f{};
  for (int k = 1; k <= kva001s::kLines; ++k) {
    f[static_cast<std::size_t>(k - 1)] =
        ScreenField{k, 3 + k, 6, kva001s::kWidth, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false};
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001sFields = detail::summaryLineFields();

inline constexpr ScreenDef kKva001s{"KVA001S",          kKva001sAreas, kKva001sFrames, kKva001sTexts, kKva001sFields,
                                    /*anyKeyEnds=*/true};
static_assert(fitsOn80x25(kKva001s), "KVA001S does not fit");

}  // namespace kv::worksheet::screens
