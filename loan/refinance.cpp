/*
 * Sets the rest of an existing loan against a whole new loan, both already computed, and returns
 * the figures or a reason for refusing. The refusals come first because the row lookups need a
 * reached period from 0 to one below the old final period, and a new loan with at least one row.
 * The old loan is summed from its next payment on, the new one from its first.
 */
#include "loan/refinance.hpp"

#include "loan/break_even.hpp"

namespace kv::loan {

std::variant<Refinancing, RefinancingRefused> refinance(const ExistingLoan& existing, const LoanOutcome& replacement) {
  const LoanOutcome& old = existing.loan;
  const int reached = existing.periodReached;
  if (reached < 0) return RefinancingRefused{"the period reached must not be negative"};
  if (reached >= old.finalPeriod()) {
    return RefinancingRefused{"the existing loan is paid off in period " + std::to_string(old.finalPeriod()) +
                              ": nothing is left to refinance after period " + std::to_string(reached)};
  }
  if (replacement.periods.empty()) return RefinancingRefused{"the new loan has no payments"};
  Refinancing r;
  // Period n is row n - 1: after 24 payments the balance is in row 23 and the next payment in row
  // 24.
  r.balance = reached == 0 ? old.loanAmount : old.periods[static_cast<std::size_t>(reached - 1)].balance;
  r.periodsLeft = old.finalPeriod() - reached;
  r.newPeriods = replacement.finalPeriod();
  r.existingPayment = old.periods[static_cast<std::size_t>(reached)].payment;
  r.newPayment = replacement.periods.front().payment;
  r.monthlySaving = r.existingPayment - r.newPayment;
  r.costs = replacement.costs;
  for (std::size_t k = static_cast<std::size_t>(reached); k < old.periods.size(); ++k) {
    const PeriodFigures& p = old.periods[k];
    r.existingInterest += p.interest;
    r.existingPaid += p.payment + p.insurance + p.extra;
  }
  // The costs open this total, so savedInAll counts them while interestSaved does not.
  r.newPaid = replacement.costs;
  for (const PeriodFigures& p : replacement.periods) {
    r.newInterest += p.interest;
    r.newPaid += p.payment + p.insurance + p.extra;
  }
  r.interestSaved = r.existingInterest - r.newInterest;
  r.savedInAll = r.existingPaid - r.newPaid;
  r.breakEven = breakEvenPeriod(costToDate(old, 0, reached), costToDate(replacement, replacement.costs));
  // A break-even past the new loan's last payment has no row to take a due date from.
  if (r.breakEven && *r.breakEven <= replacement.finalPeriod()) {
    r.breakEvenDate = replacement.periods[static_cast<std::size_t>(*r.breakEven - 1)].due;
  }
  return r;
}

}  // namespace kv::loan
