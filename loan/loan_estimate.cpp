/*
 * Works out the Loan Estimate's figures from computed schedules and lays them out as text.
 * estimateInputOf gathers the input first, running the engine again for the highest and lowest
 * rate paths when the loan has capped rates. loanEstimateOf then derives the figures from that
 * input, with projectedPayments folding the periods into years and the years into columns, and
 * loanEstimateLines prints the result without computing more than layout. Amounts travel as whole
 * cents and percentages as thousandths until they are printed.
 */
#include "loan/loan_estimate.hpp"

#include "loan/disclosure.hpp"
#include "loan/step_loan.hpp"

#include "request_layout.hpp"

#include <algorithm>
#include <tuple>

namespace kv::loan {

namespace {

namespace rq = engine::request;

constexpr int kFiveYears = 60;

// One loan year as the columns see it: the range of its payments, and a premium that is zero as
// soon as one of its months carries none.
struct Year {
  std::int64_t low = 0, high = 0, insurance = 0;
  bool interestOnly = false;
  // The premium is left out on purpose: projectedPayments weighs it separately, so that a column
  // opened by the insurance's end alone can be given up.
  bool samePayment(const Year& o) const {
    return std::tie(low, high, interestOnly) == std::tie(o.low, o.high, o.interestOnly);
  }
};

// The payments of periods first..last (1-based) of a schedule, the final period left out unless it stands
// alone: its payment is the remainder, not a payment the borrower is quoted.
std::pair<std::int64_t, std::int64_t> paymentRange(const std::vector<PeriodRow>& rows, int first, int last) {
  const int end = std::min<int>(last, static_cast<int>(rows.size()));
  // For 360 rows, the year 349 to 360 is read up to 359. With 361 rows the last year is period 361
  // alone, which is kept so that the year still has a payment. When the rows end before `first`,
  // the loop does not run and the range is zero.
  const int lastQuoted = end == static_cast<int>(rows.size()) && end > first ? end - 1 : end;
  std::int64_t low = 0, high = 0;
  for (int n = first; n <= lastQuoted; ++n) {
    const std::int64_t p = rows[static_cast<std::size_t>(n - 1)].payment;
    if (n == first) low = high = p;
    low = std::min(low, p);
    high = std::max(high, p);
  }
  return {low, high};
}

// The years of periods 1 to `periods`.
std::vector<Year> yearsOf(const EstimateInput& in, int periods) {
  std::vector<Year> years;
  for (int first = 1; first <= periods; first += 12) {
    const int last = std::min(first + 11, periods);
    Year y;
    // Without a highest path the one schedule gives both ends of the range. With one, the high end
    // comes from the highest path and the low end from the lowest, or from the schedule itself
    // when no lowest path was computed.
    if (in.highest.empty()) {
      std::tie(y.low, y.high) = paymentRange(in.schedule, first, last);
    } else {
      y.high = paymentRange(in.highest, first, last).second;
      y.low = paymentRange(in.lowest.empty() ? in.schedule : in.lowest, first, last).first;
    }
    // The year's first month decides: with 18 interest-only months, year 2 starts at period 13 and
    // is marked although its second half repays principal.
    y.interestOnly = first <= in.interestOnlyMonths;
    y.insurance = in.schedule[static_cast<std::size_t>(first - 1)].insurance;
    // A premium whose last month is period 100 makes year 9, periods 97 to 108, count as
    // uninsured, so the column without insurance starts at year 9.
    for (int n = first; n <= last; ++n) {
      if (in.schedule[static_cast<std::size_t>(n - 1)].insurance == 0) y.insurance = 0;  // it ends this year
    }
    years.push_back(y);
  }
  return years;
}

std::int64_t percentOf(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return 0;
  // Doubling both sides and adding `whole` rounds half up in integers: 50,000.00 of interest on
  // 100,000.00 gives 50000, printed as 50.000. The check above keeps a zero amount from being
  // divided by.
  return (part * 100'000 * 2 + whole) / (whole * 2);  // thousandths of a percent, half up
}

std::string money(std::int64_t cents) { return moneyText(cents); }

// Pads on the left so that amounts line up at the right edge; text wider than the column is kept
// whole and pushes the rest of the line along.
std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string left(std::string s, std::size_t width) {
  // The larger of the two sizes, since resize with the width alone would cut a longer text.
  s.resize(std::max(width, s.size()), ' ');
  return s;
}

std::string yearsText(const PaymentColumn& c) {
  if (c.balloon) return "Balloon yr " + std::to_string(c.lastYear);
  return c.firstYear == c.lastYear ? "Year " + std::to_string(c.firstYear)
                                   : "Years " + std::to_string(c.firstYear) + "-" + std::to_string(c.lastYear);
}

std::string monthText(int month) {
  // The last two digits are looked at first because 11 to 13 take "th" in any hundred: 61 gives
  // 61st, but 111 gives 111th.
  const int tens = month % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : month % 10 == 1        ? "st"
                       : month % 10 == 2        ? "nd"
                       : month % 10 == 3        ? "rd"
                                                : "th";
  return "beginning of the " + std::to_string(month) + suffix + " month";
}

constexpr std::size_t kLabel = 20, kColumn = 14;

std::string row(const std::string& label, const std::vector<std::string>& cells) {
  std::string line = left(label, kLabel);
  for (const std::string& c : cells) line += padded(c, kColumn);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

// Opens a column at year 1 and at each year whose payments differ from the year before or whose
// insurance has ended, cuts the list to the columns available, then sums up the years each column
// spans. An empty schedule gives no columns.
std::vector<PaymentColumn> projectedPayments(const EstimateInput& in) {
  if (in.schedule.empty()) return {};
  // the balloon is no payment of the bands: it stands in a column of its own
  const bool balloon = in.balloon && in.schedule.size() > 1;
  const std::size_t most = balloon ? kProjectedColumns - 1 : kProjectedColumns;
  const int periods = static_cast<int>(in.schedule.size());
  const std::vector<Year> years = yearsOf(in, balloon ? periods - 1 : periods);
  const int count = static_cast<int>(years.size());
  // Two lists are kept: `starts` has all the breaks, `paymentStarts` leaves out those made by the
  // insurance's end alone.
  std::vector<int> starts{1}, paymentStarts{1};
  for (int y = 2; y <= count; ++y) {
    const Year& now = years[static_cast<std::size_t>(y - 1)];
    const Year& before = years[static_cast<std::size_t>(y - 2)];
    const bool paymentChanges = !now.samePayment(before);
    if (paymentChanges) paymentStarts.push_back(y);
    // A premium that changes but does not reach zero opens no column.
    if (paymentChanges || (now.insurance == 0 && before.insurance != 0)) starts.push_back(y);
  }
  if (starts.size() > most) starts = paymentStarts;  // the insurance's end gives way first
  // Breaks beyond the limit are dropped from the end, and the last column then runs to the final
  // year, its range widened below to take in the payments of the years it absorbs.
  if (starts.size() > most) starts.resize(most);
  std::vector<PaymentColumn> columns;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    PaymentColumn c;
    c.firstYear = starts[k];
    c.lastYear = k + 1 < starts.size() ? starts[k + 1] - 1 : count;
    const Year& first = years[static_cast<std::size_t>(c.firstYear - 1)];
    c.lowPayment = first.low;
    c.highPayment = first.high;
    for (int y = c.firstYear; y <= c.lastYear; ++y) {
      const Year& year = years[static_cast<std::size_t>(y - 1)];
      c.lowPayment = std::min(c.lowPayment, year.low);
      c.highPayment = std::max(c.highPayment, year.high);
      c.interestOnly = c.interestOnly || year.interestOnly;
    }
    c.insurance = first.insurance;
    c.escrow = in.escrow.escrow;
    c.lowTotal = totalMonthlyPayment(c.lowPayment, c.insurance, in.escrow);
    c.highTotal = totalMonthlyPayment(c.highPayment, c.insurance, in.escrow);
    columns.push_back(c);
  }
  if (balloon) {
    // back() needs a row: the schedule has at least two here, and an empty bound is replaced by
    // it.
    const auto finalOf = [](const std::vector<PeriodRow>& rows) { return rows.back().payment; };
    PaymentColumn c;
    c.balloon = true;
    // Periods count from 1, so a balloon at period 84 falls in year 7: 83 / 12 + 1. Without the
    // subtraction it would land in year 8.
    c.firstYear = c.lastYear = (periods - 1) / 12 + 1;
    c.lowPayment = finalOf(in.lowest.empty() ? in.schedule : in.lowest);
    c.highPayment = finalOf(in.highest.empty() ? in.schedule : in.highest);
    // A final payment is a remainder, so the lowest rate path need not end with the smaller one;
    // the swap keeps low at or below high.
    if (c.lowPayment > c.highPayment) std::swap(c.lowPayment, c.highPayment);
    c.insurance = in.schedule.back().insurance;
    c.escrow = in.escrow.escrow;
    c.lowTotal = totalMonthlyPayment(c.lowPayment, c.insurance, in.escrow);
    c.highTotal = totalMonthlyPayment(c.highPayment, c.insurance, in.escrow);
    columns.push_back(c);
  }
  return columns;
}

LoanEstimate loanEstimateOf(const EstimateInput& in) {
  LoanEstimate e;
  e.projected = projectedPayments(in);
  e.escrow = in.escrow;
  e.loanCosts = in.loanCosts;
  e.annualPercentageRate = in.annualPercentageRate;
  std::int64_t interest = 0;
  for (std::size_t k = 0; k < in.schedule.size(); ++k) {
    const PeriodRow& r = in.schedule[k];
    interest += r.interest;
    // `k` counts from 0, so this takes periods 1 to 60; a shorter schedule is summed whole.
    // Interest above runs on over all periods, for the total interest percentage.
    if (k < kFiveYears) {
      e.inFiveYears.principal += r.principal;
      e.inFiveYears.paid += r.principal + r.interest + r.insurance;
    }
  }
  // Loan costs are added once, to what is paid and not to principal.
  e.inFiveYears.paid += in.loanCosts;
  e.totalInterestPercent = percentOf(interest, in.loanAmount);
  if (in.rates) {
    const CappedRates& c = *in.rates;
    // The values go in by position, so their order must follow RateTable's fields. The first
    // change comes in the month after the fixed ones: 60 fixed months give month 61.
    e.rates = RateTable{c.index,
                        c.margin,
                        in.noteRate,
                        minimumRate(c, in.noteRate),
                        maximumRate(c, in.noteRate),
                        !c.indexPath.empty(),
                        c.fixedMonths + 1,
                        c.changeMonths,
                        c.firstCap,
                        c.periodicCap,
                        c.lifetimeCap};
  }
  // An interest-only loan gets this table even with a fixed rate, because its payment moves when
  // principal starts to be repaid.
  if (in.rates || in.interestOnlyMonths > 0) {
    PaymentTable t;
    t.interestOnlyMonths = in.interestOnlyMonths;
    t.steps = in.rates.has_value();
    const std::vector<PeriodRow>& bound = in.highest.empty() ? in.schedule : in.highest;
    // The final row is a remainder and would pass for a change of payment, so it is left out
    // unless it is the sole row. For empty rows `quoted` is still 1, and the loop's second
    // condition keeps front() from being reached.
    const int quoted = std::max(1, static_cast<int>(bound.size()) - 1);
    for (int n = 1; n <= quoted && n <= static_cast<int>(bound.size()); ++n) {
      const std::int64_t p = bound[static_cast<std::size_t>(n - 1)].payment;
      // Zero means no change found yet, so later changes do not overwrite the first.
      if (t.firstChangeMonth == 0 && p != bound.front().payment) t.firstChangeMonth = n;
      // Strictly greater, so the month kept is the earliest one with the highest payment: 1,000.00
      // to period 60 and 1,200.00 from 61 on gives month 61.
      if (p > t.highestPayment) {
        t.highestPayment = p;
        t.highestFrom = n;
      }
    }
    e.payments = t;
  }
  return e;
}

// Takes the main schedule from the bytes already computed; only the bounds of a capped-rate loan
// need further engine runs.
EstimateInput estimateInputOf(const LoanTerms& loan, const EngineTerms& sent, ConstBytes computed,
                              const EngineEntry& engine) {
  EstimateInput in;
  in.loanAmount = loan.loanAmount.units();
  in.schedule = scheduleRowsOf(computed);
  in.noteRate = loan.noteRate;
  in.escrow = monthlyEscrowOf(loan.escrow);
  in.loanCosts = loan.dates.prepaidFinanceCharge;
  // a balloon the schedule pays where it falls due (a step loan's schedule runs its whole term)
  in.balloon = !loan.balloonMonths.isZero() && loan.balloonMonths < loan.termMonths &&
               static_cast<std::int64_t>(in.schedule.size()) == loan.balloonMonths.units();
  // Read only when the APR was asked for; otherwise it stays empty and no line is printed for it.
  if (loan.aprAsked) in.annualPercentageRate = read(computed, rq::annualPercentageRate).units();
  if (loan.cappedRates) {
    in.rates = loan.cappedRates;
    // Set before the bounds are computed, because `boundOf` reads it through its reference to
    // `in`.
    in.interestOnlyMonths = loan.cappedRates->interestOnlyMonths;
    const int term = static_cast<int>(loan.termMonths.units());
    const auto boundOf = [&](const std::vector<RatePeriod>& path) -> std::vector<PeriodRow> {
      LoanTerms bound = sent.terms;
      // The copy's payment is cleared so that the amount sent for the loan's own rates is not
      // carried into a bound with other rates.
      bound.payment = Money{};
      auto terms = asStepLoan(bound, path, in.interestOnlyMonths);
      if (const auto* t = std::get_if<LoanTerms>(&terms)) return scheduleOfTerms(*t, engine);
      // Terms that cannot be made into a step loan give no rows rather than an error, and the
      // readers of `highest` and `lowest` then fall back to the schedule.
      return {};
    };
    in.highest = boundOf(highestRatePath(*loan.cappedRates, loan.noteRate, term));
    in.lowest = boundOf(lowestRatePath(*loan.cappedRates, loan.noteRate, term));
  }
  return in;
}

// Collects one cell per column for each table row first, since a single column with a range or
// interest-only years changes which rows are printed for the whole table.
std::vector<std::string> loanEstimateLines(const LoanEstimate& e) {
  std::vector<std::string> lines{"Projected payments"};
  std::vector<std::string> heads, low, high, insurance, escrow, lowTotal, highTotal;
  bool ranges = false, interestOnly = false;
  for (const PaymentColumn& c : e.projected) {
    heads.push_back(yearsText(c));
    ranges = ranges || c.lowPayment != c.highPayment;
    interestOnly = interestOnly || c.interestOnly;
    low.push_back(money(c.lowPayment));
    high.push_back(money(c.highPayment));
    insurance.push_back(c.insurance == 0 ? "-" : money(c.insurance));
    escrow.push_back(money(c.escrow));
    lowTotal.push_back(money(c.lowTotal));
    highTotal.push_back(money(c.highTotal));
  }
  lines.push_back(row("", heads));
  lines.push_back(row(ranges ? "P & I at least" : "Principal & interest", low));
  if (ranges) lines.push_back(row("      at most", high));
  if (interestOnly) {
    // Unmarked columns still get an empty cell, or a later mark would slide under the wrong years.
    std::vector<std::string> marks;
    for (const PaymentColumn& c : e.projected) marks.push_back(c.interestOnly ? "only interest" : "");
    lines.push_back(row("", marks));
  }
  lines.push_back(row("Mortgage insurance", insurance));
  lines.push_back(row("Estimated escrow", escrow));
  lines.push_back(row(ranges ? "Total at least" : "Estimated total", lowTotal));
  if (ranges) lines.push_back(row("      at most", highTotal));
  lines.push_back("Escrow: property taxes and homeowner's insurance, " + money(e.escrow.escrow) + " a month");
  lines.push_back("        (not part of the finance charge)");
  if (e.escrow.dues != 0) lines.push_back("Association dues, not in escrow: " + money(e.escrow.dues) + " a month");
  lines.push_back("Estimated taxes, insurance & assessments: " + money(e.escrow.taxesInsuranceAndAssessments()) +
                  " a month");
  if (e.rates) {
    const RateTable& r = *e.rates;
    lines.push_back("");
    lines.push_back("Adjustable interest rate");
    // A loan with an index path has no single index to show, so words take the number's place.
    lines.push_back(left("  Index + margin", kLabel + 4) + (r.indexPath ? "index path" : rateText(r.index.units())) +
                    " + " + rateText(r.margin.units()) + " %");
    lines.push_back(left("  Initial rate", kLabel + 4) + rateText(r.initialRate.units()) + " %");
    lines.push_back(left("  Minimum/maximum", kLabel + 4) + rateText(r.minimumRate.units()) + " % / " +
                    rateText(r.maximumRate.units()) + " %");
    lines.push_back(left("  First change", kLabel + 4) + monthText(r.firstChangeMonth));
    lines.push_back(left("  Subsequent changes", kLabel + 4) + "every " + std::to_string(r.laterChangeMonths) +
                    " months after the first change");
    lines.push_back(left("  Limits on changes", kLabel + 4) + "first " + rateText(r.firstCap.units()) +
                    " %, subsequent " + rateText(r.periodicCap.units()) + " %, life " +
                    rateText(r.lifetimeCap.units()) + " %");
  }
  if (e.payments) {
    const PaymentTable& p = *e.payments;
    lines.push_back("");
    lines.push_back("Adjustable payment");
    lines.push_back(left("  Interest only", kLabel + 4) +
                    (p.interestOnlyMonths > 0
                         ? "yes, for your first " + std::to_string(p.interestOnlyMonths) + " payments"
                         : "no"));
    lines.push_back(left("  Step payments", kLabel + 4) + (p.steps ? "yes, as the rate changes" : "no"));
    // Zero means the payment never moved in the rows looked at, and the maximum is then left out
    // along with the change.
    if (p.firstChangeMonth > 0) {
      lines.push_back(left("  First change", kLabel + 4) + monthText(p.firstChangeMonth));
      lines.push_back(left("  Maximum payment", kLabel + 4) + money(p.highestPayment) + " from month " +
                      std::to_string(p.highestFrom));
    }
  }
  lines.push_back("");
  lines.push_back("In 5 years: " + money(e.inFiveYears.paid) + " paid in principal, interest, mortgage");
  lines.push_back("            insurance and loan costs;");
  lines.push_back("            " + money(e.inFiveYears.principal) + " principal paid off");
  lines.push_back("Total interest percentage: " + rateText(e.totalInterestPercent) + " % of the loan amount");
  if (e.annualPercentageRate) lines.push_back("Annual percentage rate: " + rateText(*e.annualPercentageRate) + " %");
  return lines;
}

}  // namespace kv::loan
