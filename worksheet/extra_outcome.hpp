#pragma once
/// What a computation with extra payments leaves beside the request, which has no room for it: each period's
/// extra, and the same loan computed without them for the comparison every output shows.

#include "extra_payments.hpp"

#include "decimal/codec.hpp"

#include <cstdint>
#include <vector>

namespace kv::worksheet {

struct Worksheet;

struct ExtraOutcome {
  std::vector<ExtraPayment> extras;           ///< the extras computed with; none for a loan without them
  std::vector<std::int64_t> rowExtras;        ///< cents paid beyond the payment, period n at n - 1 (700 of them)
  std::vector<std::int64_t> balancesWithout;  ///< the loan without the extras: balances of periods 1 to its end
  std::int64_t totalPaidWithout = 0;          ///< cents

  bool any() const { return !extras.empty(); }
  /// The extra paid in `period` (1-based), 0 outside the schedule.
  std::int64_t extraIn(int period) const;
};

/// The comparison every output shows, in cents and periods.
struct ExtraSummary {
  std::int64_t totalExtra = 0;  ///< also counted in the total of payments
  int finalPeriod = 0, finalPeriodWithout = 0, periodsSaved = 0;
  std::int64_t totalInterest = 0, totalInterestWithout = 0, interestSaved = 0;
  std::int64_t totalPaid = 0, totalPaidWithout = 0;
};

/// The loan without the extras out of its computed request: its balances and what it paid.
void takeLoanWithoutExtras(ExtraOutcome& outcome, ConstBytes without);

/// The summary of the loan in the worksheet, computed with `sheet.extraOutcome`'s extras.
ExtraSummary extraSummaryOf(const Worksheet& sheet);

}  // namespace kv::worksheet
