#pragma once
/// The printed report of a loan with extra payments: the extras and the comparison with the loan without them
/// under the payment line, and an extra column in the schedule; the program and kvcalc print it alike.

#include "worksheet.hpp"

#include <string>

namespace kv::worksheet {

/// `bytes`, the report of the loan in the worksheet, with its extras; unchanged for a loan without them.
std::string withExtraPayments(std::string bytes, const Worksheet& sheet);

}  // namespace kv::worksheet
