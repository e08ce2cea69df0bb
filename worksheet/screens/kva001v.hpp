#pragma once
/// KVA001V: the chart page, opened with F8 from any screen of the viewer. Its picture is drawn for the loan
/// (viewer_chart.hpp) and painted as texts over rows 1 to 23; the key line below is its own.

#include "viewer_common.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001v {
inline constexpr int kKeyLineRow = 24;
}  // namespace kva001v

inline constexpr std::array kKva001vAreas{kWholeScreen};

inline constexpr ScreenText kKva001vKeyLine{
    kva001v::kKeyLineRow, 1, Colour::Heading,
    " KOR/VALD CHART:  F4=PRINT   ANY OTHER KEY=BACK TO THE SCREEN F8 WAS PRESSED ON "};
static_assert(textColumns(kKva001vKeyLine.text) == kCols, "the key line is 80 columns");

/// The page without its picture: what its control record is made for (it has no fields).
inline constexpr ScreenDef kKva001vShape{.name = "KVA001V", .areas = kKva001vAreas, .anyKeyEnds = true};

}  // namespace kv::worksheet::screens
