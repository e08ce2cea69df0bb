#pragma once
/// The chart page of the loan in the worksheet, drawn by the documents.

#include "report_chart_data.hpp"
#include "report_paper.hpp"

#include "documents/report_chart.hpp"

#include <optional>
#include <string>

namespace kv::worksheet {

using documents::axisTicks;
using documents::AxisTicks;
using documents::ChartFormat;
using documents::drawChartPage;
using documents::moneyLabel;
using documents::paymentScale;
using documents::PaymentScale;
using documents::rateLabel;

/// The chart page alone as an SVG or PNG file's bytes; nothing when no font or the drawing failed.
std::optional<std::string> chartImage(const Worksheet& sheet, Paper paper, ChartFormat format);

}  // namespace kv::worksheet
