#pragma once
/// The chart page: the balance over the periods, each year's principal, interest (and insurance) as stacked
/// bars, and for a payment that changes the payment over the periods (with an adjustable loan's rate path
/// beside it). Black, white and greys only, so that it reads the same on any printer.

#include "documents/chart_series.hpp"
#include "documents/report_paper.hpp"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::documents {

/// The figures of one chart axis, exact: ticks every `step` units from `low` to `high`.
struct AxisTicks {
  std::int64_t low = 0, high = 0, step = 1;
};

/// Ticks of 1, 2 or 5 times a power of ten that take in `low` to `high` (zero always included) in at most
/// about `most` steps.
AxisTicks axisTicks(std::int64_t low, std::int64_t high, int most);

/// The top of the payment axis: the highest payment, unless the last is a balloon (more than twice any
/// other), which would flatten every other payment to the floor; then the highest before it.
struct PaymentScale {
  std::int64_t top = 0;
  bool lastAboveScale = false;  ///< the last payment is named on the chart instead of drawn to scale
};
PaymentScale paymentScale(const std::vector<std::int64_t>& payments);

/// An amount in cents as the axes show it: the money form without its blanks ("$150,000.00", "-$77.74").
std::string moneyLabel(std::int64_t cents);

/// A rate in thousandths of a percent as the axes show it ("7.125%").
std::string rateLabel(std::int64_t thousandths);

/// Draws the chart page of `series` on `cr` over a page of `size`, set in `face`.
void drawChartPage(cairo_t* cr, const ChartSeries& series, PaperSize size, cairo_font_face_t* face);

enum class ChartFormat { Svg, Png };

/// The chart page alone as an SVG or PNG file's bytes; nothing when no font or the drawing failed.
std::optional<std::string> chartImage(const ChartSeries& series, Paper paper, ChartFormat format);

}  // namespace kv::documents
