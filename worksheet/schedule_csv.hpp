#pragma once
/// The schedule for a spreadsheet: one row a period, as kvcalc's --format csv writes it.

#include "worksheet.hpp"

#include <string>

namespace kv::worksheet {

/// "period,principal,interest,insurance,payment,balance" (then ",extra" for a loan with extra payments, and
/// ",date" for one with a first payment date), then periods 1 to the final period; amounts as 1234.56.
std::string scheduleCsv(const Worksheet& sheet);

}  // namespace kv::worksheet
