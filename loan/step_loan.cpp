/*
 * Turns a rate path into the engine's fixed table of step rows and puts it on a copy of the loan.
 * stepRowsOf splits off an interest-only stretch, has rowOf fill the rows and checks their number
 * before copying them. asStepLoan passes a refusal on unchanged, and otherwise returns the copy
 * with its types and steps replaced.
 */
#include "loan/step_loan.hpp"

#include <algorithm>

namespace kv::loan {

namespace {

StepRow rowOf(const RatePeriod& p, int termMonths, bool first) {
  // A later row counts its own first period among those left: in a term of 360, a period starting
  // at 61 gives 360 - 61 + 1 = 300.
  const int amort = first ? termMonths : termMonths - p.firstPeriod + 1;
  return StepRow{p.rate, Months::fromUnits(p.months), Months::fromUnits(amort), first ? 'O' : 'R'};
}

}  // namespace

std::variant<StepRows, TermRefusal> stepRowsOf(const std::vector<RatePeriod>& path, int interestOnlyMonths,
                                               int termMonths) {
  std::vector<RatePeriod> periods;
  for (const RatePeriod& p : path) {
    if (&p == &path.front() && interestOnlyMonths > 0) {
      periods.push_back(RatePeriod{p.rate, 1, interestOnlyMonths});
      // With a first period of 60 and a stretch of 24, the rest starts at 25 and runs 36 months; a
      // stretch of 60 leaves no second row.
      if (p.months > interestOnlyMonths) {
        periods.push_back(RatePeriod{p.rate, interestOnlyMonths + 1, p.months - interestOnlyMonths});
      }
      continue;
    }
    periods.push_back(p);
  }
  std::vector<StepRow> rows;
  for (std::size_t k = 0; k < periods.size(); ++k) {
    const RatePeriod& p = periods[k];
    StepRow row = rowOf(p, termMonths, k == 0);
    if (k == 0 && interestOnlyMonths > 0) row.amortMonths = Months::fromUnits(interestOnlyMonths);
    rows.push_back(row);
  }
  if (rows.size() > static_cast<std::size_t>(kStepRowCount)) {
    return TermRefusal{"index-path", "the rate changes " + std::to_string(path.size() - 1) +
                                         " times: the loan would need " + std::to_string(rows.size()) +
                                         " rate steps, and a loan holds " + std::to_string(kStepRowCount)};
  }
  StepRows steps{};
  std::copy(rows.begin(), rows.end(), steps.begin());
  return steps;
}

std::variant<LoanTerms, TermRefusal> asStepLoan(const LoanTerms& loan, const std::vector<RatePeriod>& path,
                                                int interestOnlyMonths) {
  const int term = static_cast<int>(loan.termMonths.units());
  auto rows = stepRowsOf(path, interestOnlyMonths, term);
  if (auto* refused = std::get_if<TermRefusal>(&rows)) return *refused;
  LoanTerms sent = loan;
  // Cleared first, so that no type ticked on the given loan stays beside the step rate.
  sent.types = CalculationTypes{};
  sent.types.tick(box::kStepRate);
  if (interestOnlyMonths > 0) sent.types.tick(box::kInterestOnly);
  sent.steps = std::get<StepRows>(rows);
  return sent;
}

}  // namespace kv::loan
