/*
 * Builds a loan's outcome in two ways that fill the same fields: by decoding the request's bytes
 * with the extras kept beside them, or by copying results already read, with no disclosure or due
 * date computed again. Decoding has a fixed order: the periods give the sum of the extras, the
 * disclosure needs that sum, and the due dates need the disclosure's payment interval.
 */
#include "loan/loan_outcome.hpp"

#include "loan/results.hpp"

#include "final_period.hpp"
#include "request_layout.hpp"

namespace kv::loan {

namespace rq = engine::request;

LoanOutcome loanOutcomeOf(ConstBytes r, const LoanTerms& terms, const ExtraOutcome& extras) {
  namespace row = rq::schedule_row;
  LoanOutcome out;
  out.loanAmount = terms.loanAmount.units();
  out.noteRate = read(r, rq::noteRate).units();
  out.costs = terms.dates.prepaidFinanceCharge;
  out.totalInterest = read(r, rq::totalPaid).units() - out.loanAmount;
  const int last = engine::finalPeriod(r);
  std::int64_t totalExtra = 0;
  // Schedule rows count from 1; a final period below 1 leaves the periods empty.
  for (int n = 1; n <= last; ++n) {
    const auto at = static_cast<std::size_t>(n);
    const auto units = [&](const auto& field) { return read(r, rq::schedule.at(at, field)).units(); };
    out.periods.push_back(PeriodFigures{n, units(row::principal), units(row::interest), units(row::insurance),
                                        units(row::payment), extras.extraIn(n), units(row::balance), std::nullopt});
    totalExtra += out.periods.back().extra;
  }
  // The extras are not among the arguments here, so their sum must be set before disclosureOf
  // runs.
  DisclosureInput disclosure = disclosureInputOf(r, out.loanAmount, terms.dates, last);
  disclosure.extraPayments = totalExtra;
  out.disclosure = disclosureOf(disclosure);
  // When calendarDate yields no date for the first payment, each period's due stays empty.
  if (const auto first = calendarDate(terms.dates.firstPaymentDate)) {
    for (PeriodFigures& p : out.periods) p.due = dueDate(*first, p.period, out.disclosure.interval);
  }
  return out;
}

LoanOutcome loanOutcomeOf(const LoanTerms& terms, const Results& results) {
  LoanOutcome out;
  out.loanAmount = terms.loanAmount.units();
  out.noteRate = results.rate;
  out.costs = terms.dates.prepaidFinanceCharge;
  out.totalInterest = results.totalPaid - out.loanAmount;
  out.disclosure = results.disclosure;
  for (const ScheduleRow& row : results.schedule) {
    out.periods.push_back(PeriodFigures{row.period, row.principal, row.interest, row.insurance, row.payment, row.extra,
                                        row.balance, row.due});
  }
  return out;
}

}  // namespace kv::loan
