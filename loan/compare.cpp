/*
 * Builds one column for each loan and measures the later computed loans against the first computed
 * one. compareLoans walks the slots in order, so the base column exists before any difference or
 * break-even is taken from it. A refused slot still gets a column with its error, which keeps the
 * columns in step with the slots given.
 */
#include "loan/compare.hpp"

#include "loan/break_even.hpp"

#include <algorithm>

namespace kv::loan {

namespace {

// Sums the payments of five years or of the whole loan if that is shorter: a monthly loan with 36
// periods gives 36 payments, not 60. The balance starts at the loan amount, so a loan without
// periods shows it unchanged.
FiveYears fiveYearsOf(const LoanOutcome& loan) {
  FiveYears y;
  y.costs = loan.costs;
  y.balance = loan.loanAmount;
  const std::size_t count = std::min(loan.periods.size(), static_cast<std::size_t>(5 * loan.paymentsAYear()));
  for (std::size_t k = 0; k < count; ++k) {
    const PeriodFigures& p = loan.periods[k];
    y.principal += p.principal + p.extra;
    y.interest += p.interest;
    y.insurance += p.insurance;
    y.balance = p.balance;
  }
  y.payments = static_cast<int>(count);
  y.paid = y.principal + y.interest + y.insurance + y.costs;
  return y;
}

// Each figure is the loan's less the base's, so a negative one means this loan's is lower. The
// values are matched to the fields of Differences by position, and the two orders have to change
// together.
Differences differencesOf(const ComparisonColumn& c, const ComparisonColumn& base) {
  return Differences{c.firstPayment - base.firstPayment,
                     c.highestPayment - base.highestPayment,
                     c.financeCharge - base.financeCharge,
                     c.totalOfPayments - base.totalOfPayments,
                     c.totalInterest - base.totalInterest,
                     c.finalPeriod - base.finalPeriod,
                     c.fiveYears.paid - base.fiveYears.paid,
                     c.fiveYears.principal - base.fiveYears.principal,
                     c.fiveYears.interest - base.fiveYears.interest};
}

}  // namespace

ComparisonColumn columnOf(const std::string& name, const LoanOutcome& loan) {
  ComparisonColumn c;
  c.name = name;
  // A loan without periods keeps 0 as its first and highest payment, since front() needs at least
  // one.
  if (!loan.periods.empty()) c.firstPayment = loan.periods.front().payment;
  for (const PeriodFigures& p : loan.periods) c.highestPayment = std::max(c.highestPayment, p.payment);
  c.noteRate = loan.noteRate;
  c.annualPercentageRate = loan.disclosure.annualPercentageRate;
  c.financeCharge = loan.disclosure.financeCharge;
  c.totalOfPayments = loan.disclosure.totalOfPayments;
  c.totalInterest = loan.totalInterest;
  c.loanAmount = loan.loanAmount;
  c.costs = loan.costs;
  c.finalPeriod = loan.finalPeriod();
  c.payoffDate = loan.disclosure.payoffDate;
  c.fiveYears = fiveYearsOf(loan);
  return c;
}

std::variant<Comparison, ComparisonRefused> compareLoans(const std::vector<ComparedLoan>& loans) {
  const auto count = static_cast<int>(loans.size());
  if (count < kFewestCompared || count > kMostCompared) {
    return ComparisonRefused{"a comparison takes two to four loans, not " + std::to_string(count)};
  }
  Comparison out;
  const LoanOutcome* baseLoan = nullptr;
  std::vector<std::int64_t> baseCost;
  for (const ComparedLoan& slot : loans) {
    if (const SlotError* error = std::get_if<SlotError>(&slot.loan)) {
      ComparisonColumn c;
      c.name = slot.name;
      c.error = *error;
      out.columns.push_back(std::move(c));
      continue;
    }
    const LoanOutcome& loan = std::get<LoanOutcome>(slot.loan);
    ComparisonColumn c = columnOf(slot.name, loan);
    if (baseLoan == nullptr) {
      // Points into the caller's vector, which does not change during the loop. The base column is
      // kept as an index instead, because push_back may move the columns.
      baseLoan = &loan;
      baseCost = costToDate(loan, loan.costs);
      // The column is not yet pushed, so the size is its index: with the first slot refused and
      // the second computed, base is 1.
      out.base = static_cast<int>(out.columns.size());
    } else {
      c.difference = differencesOf(c, out.columns[static_cast<std::size_t>(out.base)]);
      c.breakEven = breakEvenPeriod(baseCost, costToDate(loan, loan.costs));
      // a period past this loan's end has its date on the first loan's calendar
      if (c.breakEven) {
        // Periods count from 1. With a break-even at period 40, index 39 is past a loan of 36
        // periods, so a base loan of 60 gives the date; past the end of both there is none.
        const auto at = static_cast<std::size_t>(*c.breakEven - 1);
        if (at < loan.periods.size()) {
          c.breakEvenDate = loan.periods[at].due;
        } else if (at < baseLoan->periods.size()) {
          c.breakEvenDate = baseLoan->periods[at].due;
        }
      }
    }
    out.columns.push_back(std::move(c));
  }
  return out;
}

}  // namespace kv::loan
