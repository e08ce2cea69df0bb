/*
 * Rewrites a loan's terms into the form the engine is sent. Capped rates are settled first and
 * become step rows; the mortgage insurance is cut second, because its end depends on balances
 * computed from those rows. A refusal at any step returns at once, and a loan with neither feature
 * leaves as it came.
 */
#include "loan/engine_terms.hpp"

#include "loan/disclosure.hpp"
#include "loan/index_path.hpp"
#include "loan/schedule_rows.hpp"
#include "loan/step_loan.hpp"

namespace kv::loan {

std::variant<EngineTerms, TermRefusal> engineTermsOf(const LoanTerms& loan, const EngineEntry& engine) {
  EngineTerms out{loan, {}, std::nullopt, {}};
  const int term = static_cast<int>(loan.termMonths.units());
  if (loan.cappedRates) {
    auto byPeriod = indexPathByPeriod(*loan.cappedRates, loan.dates, term);
    if (auto* refused = std::get_if<TermRefusal>(&byPeriod)) return *refused;
    // The caller's loan stays untouched; the copy carries the rates laid out by period, which the
    // check and the steps below work on.
    LoanTerms resolved = loan;
    resolved.cappedRates = std::get<CappedRates>(std::move(byPeriod));
    const CappedRates& caps = *resolved.cappedRates;
    if (auto refused = checkCappedRates(caps, loan.noteRate, term)) return *refused;
    out.ratePath = ratePath(caps, loan.noteRate, term);
    auto sent = asStepLoan(resolved, out.ratePath, caps.interestOnlyMonths);
    if (auto* refused = std::get_if<TermRefusal>(&sent)) return *refused;
    out.terms = std::get<LoanTerms>(sent);
  }
  if (loan.property) {
    const Money value = loan.property->value;
    // The value is what the loan is measured against, so zero is refused before any ratio is
    // taken.
    if (value.isZero()) return TermRefusal{"property-value", "is needed to end the mortgage insurance"};
    if (value < loan.loanAmount) {
      // lent above the value by design (a refinance under water, a program above 100 %): told, not refused
      out.warnings.push_back("the loan amount " + moneyText(loan.loanAmount.units()) + " is above the property value " +
                             moneyText(value.units()) + ": the loan is " +
                             rateText(loanToValue(loan.loanAmount, value).value_or(0)) + " % of the value");
    }
    // The schedule is run on out.terms, not loan, so the balances follow the projected rates.
    const std::vector<PeriodRow> rows = scheduleOfTerms(out.terms, engine);
    std::vector<std::int64_t> balances;
    balances.reserve(rows.size());
    for (const PeriodRow& row : rows) balances.push_back(row.balance);
    const InsuranceEnd end = insuranceEndOf(balances, value, loan.property->endAtRequest, term);
    out.insuranceEnd = end;
    // The premium rows start from the loan's own insurance and stop at the period just found.
    out.terms.insurance = insuranceEndingAt(loan.insurance, end.lastPeriod);
  }
  return out;
}

}  // namespace kv::loan
