#pragma once
/// What a computation with extra payments leaves beside the request, which has no room for it: each period's
/// extra, and the same loan computed without them for the comparison every output shows.

#include "loan/settlement.hpp"
#include "loan/terms.hpp"

#include "decimal/codec.hpp"
#include "korvald1.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::loan {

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

/// The summary of a computed request of a loan of `loanAmount` cents, its extras' outcome beside it.
ExtraSummary extraSummaryOf(ConstBytes request, std::int64_t loanAmount, const ExtraOutcome& outcome);

/// What the extras save, as lines of the borrower's summary (the disclosure's figure lines' layout): the total
/// of the extra payments and the period they pay the loan off in, the interest without them, and the interest
/// and periods saved.
std::vector<std::string> extraDisclosureLines(const ExtraSummary& summary);

/// The engine's entry with extras: the request, the extras, and where each period's extra goes (700 values).
using ExtrasEntry =
    std::function<void(unsigned char* request, const std::vector<korvald1_extra>& extras, long long* rowExtras)>;

/// An engine entry for the settlement that makes every call twice: through `withExtras` on the request, and
/// through `plain` on a copy of it as it was sent, without them; the last call's figures go into `outcome`
/// (its extras are set by the caller). Without extras it is `plain` alone.
EngineEntry engineWithExtras(const ExtrasEntry& withExtras, const EngineEntry& plain, ExtraOutcome& outcome);

}  // namespace kv::loan
