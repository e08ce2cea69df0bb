/*
 * Turns the text of scenario terms into rate curves, a lag and a price, and takes a computed loan
 * from its schedule to projected rows and their figures. setScenarioTerm is called once for each
 * term and fills the same CashFlowScenario across calls. projectLoan refuses a bi-weekly loan
 * before it reads the schedule, and the rows it returns are what summaryOf and figuresOf work on.
 */
#include "loan/cashflow_terms.hpp"

#include "loan/decimal_text.hpp"

#include <algorithm>
#include <variant>

namespace kv::loan {

namespace {

// a vector by period is as long as the longest projection at most
constexpr std::size_t kMostValues = kProjectionPeriods;

// Cuts at every comma and keeps empty pieces: "2,,4" gives three parts and an empty text one empty
// part, so the result is never empty. The parts are views into the caller's text and must not
// outlive it.
std::vector<std::string_view> split(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

template <class D>
std::optional<AssumptionError> readCurve(std::string_view term, std::string_view text, std::int64_t most,
                                         const char* range, Curve<D>& curve) {
  // Cleared first so that a term given twice replaces its curve instead of lengthening it; after a
  // refusal the curve holds at most the values read before the bad one.
  curve.values.clear();
  const std::vector<std::string_view> parts = split(text);
  if (parts.size() > kMostValues) {
    return AssumptionError{std::string(term), "has more than " + std::to_string(kMostValues) + " values"};
  }
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string_view part = trimmed(parts[k]);
    const auto units = parseDecimal(part, D::kIntDigits, D::kFracDigits);
    // The position counts from 1 and is told only for a vector: in "2,x" the bad part is value 2.
    const std::string where = parts.size() > 1 ? " (value " + std::to_string(k + 1) + ")" : "";
    if (!units) {
      return AssumptionError{std::string(term),
                             "'" + std::string(part) + "'" + where + " is not a percent with at most six places"};
    }
    if (*units > most) return AssumptionError{std::string(term), "'" + std::string(part) + "'" + where + range};
    curve.values.push_back(D::fromUnitsInRange(*units));
  }
  return std::nullopt;
}

}  // namespace

std::optional<AssumptionError> setScenarioTerm(std::string_view term, std::string_view text, CashFlowScenario& into) {
  Scenario& s = into.scenario;
  const std::int64_t hundred = 100 * pow10i(AssumptionPercent::kFracDigits);
  // Recorded once here for all the branches below, so a term given twice is listed twice; the path
  // for an unknown name takes it off again.
  into.given.emplace_back(term, text);
  if (term == "cpr") return readCurve(term, text, hundred, " is not 0 to 100 %", s.cpr);
  if (term == "cdr") return readCurve(term, text, hundred, " is not 0 to 100 %", s.cdr);
  if (term == "severity") return readCurve(term, text, hundred, " is not 0 to 100 %", s.severity);
  if (term == "fee") return readCurve(term, text, hundred, " is not 0 to 100 % a year", s.fee);
  if (term == "psa") return readCurve(term, text, PsaSpeed::kModulus - 1, "", s.psa);
  if (term == "lag") {
    // Three whole digits can still say 999, so the bound is tested as well; projectCashFlows adds
    // a row for each month of lag.
    const auto months = parseDecimal(trimmed(text), 3, 0);
    if (!months || *months > kMostLag) {
      return AssumptionError{"lag", "'" + std::string(text) + "' is not a number of months from 0 to 360"};
    }
    s.lag = static_cast<int>(*months);
    return std::nullopt;
  }
  if (term == "price") {
    const auto units = parseDecimal(trimmed(text), PricePercent::kIntDigits, PricePercent::kFracDigits);
    if (!units || *units == 0) {
      return AssumptionError{"price", "'" + std::string(text) + "' is not a price above 0, in percent"};
    }
    into.price = PricePercent::fromUnitsInRange(*units);
    return std::nullopt;
  }
  into.given.pop_back();
  return AssumptionError{std::string(term), "is not a scenario term (cpr, psa, cdr, severity, lag, fee, price)"};
}

std::optional<InputError> cashFlowRefusal(const LoanTerms& terms) {
  if (!terms.types.ticked(box::kBiweekly)) return std::nullopt;
  return InputError{"--type", "cash flows are projected for monthly loans, not bi-weekly ones"};
}

Checked<std::vector<CashFlowRow>> projectLoan(const LoanTerms& terms, const Results& result,
                                              const ScenarioRates& rates) {
  if (auto refused = cashFlowRefusal(terms)) return *refused;
  return projectCashFlows(scheduleOf(result), terms.loanAmount.units(), rates);
}

// Keeps the rows' order, since projectCashFlows reads period t at index t - 1.
std::vector<ScheduledPeriod> scheduleOf(const Results& result) {
  std::vector<ScheduledPeriod> periods;
  periods.reserve(result.schedule.size());
  for (const ScheduleRow& row : result.schedule)
    periods.push_back(ScheduledPeriod{row.principal, row.interest, row.extra, row.balance});
  return periods;
}

CashFlowSummary summaryOf(const std::vector<CashFlowRow>& rows, std::int64_t startBalance,
                          const std::optional<PricePercent>& price) {
  CashFlowSummary s;
  s.startBalance = startBalance;
  s.weightedAverageLife = weightedAverageLife(rows);
  s.totals = totalsOf(rows);
  // With a price exactly one of yield and yieldError is set; without one both stay empty.
  if (price) {
    auto y = yieldAtPrice(rows, startBalance, *price);
    if (auto* found = std::get_if<Yield>(&y)) s.yield = *found;
    else s.yieldError = std::get<AssumptionError>(y);
  }
  return s;
}

// The figures share one type, so a swapped pair would still compile: the order is kept by hand,
// figure k standing under column k + 1 of kCashFlowColumns because the period comes first.
std::array<std::int64_t, 10> figuresOf(const CashFlowRow& r) {
  return {r.scheduledPayment, r.scheduledPrincipal,
          r.interest,         r.prepaid,
          r.defaulted,        r.loss,
          r.recovery,         r.fee,
          r.balance,          r.cashFlow};
}

}  // namespace kv::loan
