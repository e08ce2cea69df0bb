#pragma once
/// The loan year by year as 80-column lines, for the page after the report.

#include "loan/yearly.hpp"

#include <string>
#include <vector>

namespace kv::documents {

/// The column heading: year, principal, interest, insurance, extra, payments, balance at the year's end.
std::string yearlyHeading();

/// One line a year under the heading; the widest figures (a year's payments up to 19,999,999.98) fit.
std::vector<std::string> yearlyLines(const loan::YearlySummary& summary);

}  // namespace kv::documents
