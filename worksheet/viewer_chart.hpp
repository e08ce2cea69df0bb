#pragma once
/// The viewer's chart page: the balance over the loan's years and, beneath it, each year's principal and
/// interest, drawn in the terminal's own characters from the chart page's exact series.

#include "report_chart_data.hpp"

#include "screen/terminal.hpp"

#include <array>

namespace kv::worksheet {

/// The rows the picture takes: the screen's rows 1 to 23, above the key line.
inline constexpr int kChartRows = 23;

using ChartRow = std::array<screen::Cell, 80>;
using ChartPicture = std::array<ChartRow, kChartRows>;

/// The page for `series`: braille for the balance, shades for the bars and box drawing for the axes with
/// Unicode glyphs, "*", "#", ":" and "|-+" with plain ones. With extras the balance without them is drawn
/// beside it ("·", or "." plain) on the same axes, and the extra principal between principal and interest.
ChartPicture chartPicture(const ChartSeries& series, screen::Glyphs glyphs);

}  // namespace kv::worksheet
