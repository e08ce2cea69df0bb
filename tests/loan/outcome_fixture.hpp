#pragma once
// Loans written period by period with round figures, so that every sum a test checks can be worked by hand.

#include "loan/loan_outcome.hpp"

#include <cstdint>
#include <vector>

namespace kv::loan::testing {

/// `count` periods each paying `principal` and `interest` (cents) and `insurance`, from `amount`; the last
/// period pays what is left.
inline LoanOutcome evenLoan(std::int64_t amount, int count, std::int64_t interest, std::int64_t insurance = 0,
                            std::int64_t costs = 0) {
  LoanOutcome loan;
  loan.loanAmount = amount;
  loan.costs = costs;
  std::int64_t balance = amount;
  const std::int64_t principal = amount / count;
  for (int n = 1; n <= count; ++n) {
    const std::int64_t paid = n == count ? balance : principal;
    balance -= paid;
    loan.periods.push_back(PeriodFigures{n, paid, interest, insurance, paid + interest, 0, balance, std::nullopt});
    loan.totalInterest += interest;
  }
  loan.disclosure.finalPeriod = count;
  return loan;
}

}  // namespace kv::loan::testing
