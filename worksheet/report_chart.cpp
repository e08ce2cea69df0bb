/*
 * Hands the worksheet's chart series to the documents' drawing, returning its image bytes.
 */
#include "report_chart.hpp"

namespace kv::worksheet {

std::optional<std::string> chartImage(const Worksheet& sheet, Paper paper, ChartFormat format) {
  return documents::chartImage(chartSeriesOf(sheet), paper, format);
}

}  // namespace kv::worksheet
