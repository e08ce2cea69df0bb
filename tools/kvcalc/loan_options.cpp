/*
 * Searches the option table from the top by exact, case-sensitive name and returns a pointer into
 * that table.
 */
#include "loan_options.hpp"

#include <algorithm>

namespace kv::kvcalc {

const LoanOption* findLoanOption(std::string_view name) {
  const auto it =
      std::find_if(kLoanOptions.begin(), kLoanOptions.end(), [&](const LoanOption& o) { return o.name == name; });
  return it == kLoanOptions.end() ? nullptr : &*it;
}

}  // namespace kv::kvcalc
