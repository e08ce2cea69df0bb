#pragma once
/// The schedule of one computed loan as CSV.

#include "loan/results.hpp"

#include <string>

namespace kv::documents {

/// One row per period: period, principal, interest, insurance, payment, balance, then the extra with extra
/// payments and the due date with a first payment date, after a header row.
std::string scheduleCsv(const loan::Results& results);

}  // namespace kv::documents
