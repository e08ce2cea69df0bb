#pragma once
/// The chart page's series of the loan in the worksheet: the documents' series of its terms and results.

#include "documents/chart_series.hpp"
#include "worksheet.hpp"

namespace kv::worksheet {

using documents::chartPeriods;
using documents::ChartSeries;
using documents::RateSegment;
using documents::YearSums;

/// The first schedule row whose balance is not above zero (the last row when none is).
int finalPeriodOf(const Worksheet& sheet);

/// The kinds whose payment moves over the loan: adjustable, graduated, growing equity, EQUAL, step, buydown.
bool paymentChanges(const Worksheet& sheet);

/// The rate in force over periods 1 to the final period, as the engine left it in the step rows: an adjustable
/// loan's projected rates, a step loan's steps.
std::vector<RateSegment> ratePathOf(const Worksheet& sheet);

/// The chart page's series for the loan in the worksheet, after the engine computed it.
ChartSeries chartSeriesOf(const Worksheet& sheet);

}  // namespace kv::worksheet
