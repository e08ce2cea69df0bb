/*
 * Derives the chart's figures from the worksheet's request, computed terms and results, leaving
 * the calculation to the loan and documents code.
 */
#include "report_chart_data.hpp"

#include "loan_terms.hpp"

namespace kv::worksheet {

int finalPeriodOf(const Worksheet& sheet) { return loan::finalPeriod(ConstBytes(sheet.request)); }

std::vector<RateSegment> ratePathOf(const Worksheet& sheet) {
  // The final period bounds the path, read from the same request.
  return loan::ratePathOf(ConstBytes(sheet.request), finalPeriodOf(sheet));
}

bool paymentChanges(const Worksheet& sheet) { return documents::paymentChanges(calculationTypesOf(sheet)); }

ChartSeries chartSeriesOf(const Worksheet& sheet) {
  return documents::chartSeriesOf(computedTermsOf(sheet), computedResultsOf(sheet));
}

}  // namespace kv::worksheet
