#pragma once
/// One computed loan as its comparison, refinancing and yearly summary read it: the schedule's periods with their
/// extras and due dates, the borrower's summary and the loan's up-front costs. Values only, read from the request
/// once.

#include "loan/disclosure.hpp"
#include "loan/extra_outcome.hpp"
#include "loan/terms.hpp"

#include "decimal/codec.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace kv::loan {

/// One period of the schedule, money in cents.
struct PeriodFigures {
  int period = 0;
  std::int64_t principal = 0, interest = 0, insurance = 0;
  std::int64_t payment = 0;  ///< principal and interest
  std::int64_t extra = 0;    ///< principal paid beyond the payment
  std::int64_t balance = 0;  ///< after the payment and the extra
  std::optional<CalendarDate> due;
};

struct LoanOutcome {
  std::int64_t loanAmount = 0;  ///< cents
  std::int64_t noteRate = 0;    ///< thousandths of a percent
  /// What the borrower pays to have the loan besides its payments (points, fees): the prepaid finance charge
  /// unless a front gives the closing costs.
  std::int64_t costs = 0;
  /// What was paid beyond the loan amount, as the viewer's totals and kvcalc show it.
  std::int64_t totalInterest = 0;
  Disclosure disclosure;               ///< the rate, finance charge, total of payments and payoff
  std::vector<PeriodFigures> periods;  ///< 1 to the final period

  int finalPeriod() const { return static_cast<int>(periods.size()); }
  /// Payments a year: 12, or 26 for a bi-weekly loan.
  int paymentsAYear() const { return disclosure.interval == PaymentInterval::Biweekly ? 26 : 12; }
};

/// The outcome of a request the settlement has computed for `terms`, with its extras' outcome (none for a loan
/// without extras).
LoanOutcome loanOutcomeOf(ConstBytes request, const LoanTerms& terms, const ExtraOutcome& extras);

struct Results;

/// The same outcome from the results read from that request once, for a front that holds them.
LoanOutcome loanOutcomeOf(const LoanTerms& terms, const Results& results);

}  // namespace kv::loan
