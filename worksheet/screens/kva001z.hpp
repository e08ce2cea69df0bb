#pragma once
/// KVA001Z: the Loan Estimate's figures over the viewer's screen (F7): the rate path, the insurance's end and the
/// escrow, then the projected payments, the adjustable rate and payment tables, "in 5 years", the total interest
/// percentage and the rate, a page of lines at a time.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001z {
inline constexpr int kLines = 21;
inline constexpr int kWidth = 78;
/// Line k (1..21) on screen row 1 + k.
constexpr int lineField(int k) { return k; }
inline constexpr int kPageOf = kLines + 1;  ///< "PAGE 1 OF 2"
}  // namespace kva001z

// above the key line, which the pages after it do not paint again
inline constexpr std::array kKva001zAreas{ScreenArea{1, 1, 23, 80, Colour::Text}};
inline constexpr std::array kKva001zFrames{ScreenFrame{1, 1, 23, 80, FrameStyle::Double, Colour::Text}};

inline constexpr std::array kKva001zTexts{
    //         row col colour           text
    ScreenText{1, 4, Colour::Heading, " LOAN ESTIMATE FIGURES "},
    ScreenText{23, 12, Colour::Heading, " PG DN/PG UP=MORE   F1=HELP   ANY OTHER KEY=BACK "},
};

namespace detail {
constexpr std::array<ScreenField, kva001z::kLines + 1> estimateLineFields() {
  std::array<ScreenField, kva001z::kLines + 1> f{};
  for (int k = 1; k <= kva001z::kLines; ++k) {
    f[static_cast<std::size_t>(k - 1)] =
        ScreenField{k, 1 + k, 2, kva001z::kWidth, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false};
  }
  f[kva001z::kLines] =
      ScreenField{kva001z::kPageOf, 1, 64, 13, Colour::Heading, Kind::Display, FormId::AsStored, "", 0, 0, false};
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001zFields = detail::estimateLineFields();

inline constexpr ScreenDef kKva001z{"KVA001Z",          kKva001zAreas, kKva001zFrames, kKva001zTexts, kKva001zFields,
                                    /*anyKeyEnds=*/true};
static_assert(fitsOn80x25(kKva001z), "KVA001Z does not fit");

}  // namespace kv::worksheet::screens
