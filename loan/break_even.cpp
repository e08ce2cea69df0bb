/*
 * Running costs of two loans are compared by scanning back from the final period, so an early lead
 * that is later lost does not count.
 */
#include "loan/break_even.hpp"

#include <algorithm>

namespace kv::loan {

std::vector<std::int64_t> costToDate(const LoanOutcome& loan, std::int64_t costs, int periodsBefore) {
  std::vector<std::int64_t> cost{costs};
  for (std::size_t k = static_cast<std::size_t>(std::max(periodsBefore, 0)); k < loan.periods.size(); ++k) {
    cost.push_back(cost.back() + loan.periods[k].interest + loan.periods[k].insurance);
  }
  return cost;
}

// Both lists need at least one figure, which `costToDate` guarantees by starting with the costs.
std::optional<int> breakEvenPeriod(const std::vector<std::int64_t>& base, const std::vector<std::int64_t>& other) {
  const auto at = [](const std::vector<std::int64_t>& cost, std::size_t k) {
    return k < cost.size() ? cost[k] : cost.back();
  };
  const std::size_t last = std::max(base.size(), other.size()) - 1;
  // from the end back to the last period in which the other loan has not cost less
  for (std::size_t k = last; k >= 1; --k) {
    if (at(other, k) >= at(base, k)) {
      if (k == last) return std::nullopt;
      // With base 0, 10, 20, 30 and other 5, 12, 18, 25, period 1 stops the scan and the answer is
      // 2.
      return static_cast<int>(k + 1);
    }
  }
  return last >= 1 ? std::optional<int>(1) : std::nullopt;
}

}  // namespace kv::loan
