/*
 * Turns the optional terms of a computed loan into sentences for the borrower: the projected
 * rates, the end of mortgage insurance, and the escrow. Each block tests its own terms and adds
 * nothing when they are absent, so a loan with none of them gives an empty list. A sentence is
 * built whole, then one helper breaks it to the width and appends it to the shared list, which
 * fixes the order of the text.
 */
#include "loan/todays_summary.hpp"

#include "loan/disclosure.hpp"
#include "loan/escrow.hpp"
#include "loan/loan_dates.hpp"

namespace kv::loan {

namespace {

// Words put on lines of at most kDisclosureWidth, the later lines indented.
void wrapped(std::vector<std::string>& lines, const std::string& text) {
  // Greedy fill: a word joins the line while the line, one space and the word fit the limit. A
  // word is never split, so one longer than the limit makes an overlong line.
  std::string line;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos) to = text.size();
    const std::string word = text.substr(from, to - from);
    if (!line.empty() && line.size() + 1 + word.size() > kDisclosureWidth) {
      lines.push_back(line);
      line = "  ";
    }
    line += (line.empty() || line == "  " ? "" : " ") + word;
    from = to + 1;
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> todaysSummaryLines(const LoanTerms& loan, const EngineTerms& sent, std::int64_t payment,
                                            std::int64_t firstPremium) {
  std::vector<std::string> lines;
  if (loan.cappedRates && !sent.ratePath.empty()) {
    std::string path = "Rates projected:";
    for (const RatePeriod& p : sent.ratePath) {
      // Comparing addresses finds the first entry, which needs only a space after the colon; later
      // ones need a comma.
      path += (&p == &sent.ratePath.front() ? " " : ", ") + rateText(p.rate.units()) + " % from period " +
              std::to_string(p.firstPeriod);
    }
    if (loan.cappedRates->interestOnlyMonths > 0) {
      path += "; interest only for " + std::to_string(loan.cappedRates->interestOnlyMonths) + " payments";
    }
    wrapped(lines, path + ".");
  }
  if (loan.property && sent.insuranceEnd) {
    const InsuranceEnd& end = *sent.insuranceEnd;
    wrapped(lines, "Loan-to-value " + rateText(loanToValue(loan.loanAmount, loan.property->value).value_or(0)) +
                       " % of the property value " + moneyText(loan.property->value.units()) + ".");
    std::string when = "Mortgage insurance ends after period " + std::to_string(end.lastPeriod);
    // When the first payment date gives no calendar date, the period is named without a due date.
    if (const auto first = calendarDate(loan.dates.firstPaymentDate)) {
      when += " (due " + shortDate(dueDate(*first, end.lastPeriod, PaymentInterval::Monthly)) + ")";
    }
    // The midpoint has no percentage to name, so it is told apart first; otherwise 80 adds the
    // borrower's request, and another figure, such as 78, ends plainly.
    when += end.reason == InsuranceEndReason::Midpoint
                ? ", the midpoint of the term."
                : ", when the scheduled balance reaches " + std::to_string(end.percent) + " % of the value" +
                      (end.percent == 80 ? " (at the borrower's request)." : ".");
    wrapped(lines, when);
  }
  if (loan.escrow.any()) {
    const MonthlyEscrow m = monthlyEscrowOf(loan.escrow);
    wrapped(lines, "Monthly escrow " + moneyText(m.escrow) +
                       " for property taxes and homeowner's insurance (not part of the finance charge).");
    if (m.dues != 0) wrapped(lines, "Association dues " + moneyText(m.dues) + " a month, paid apart from escrow.");
    wrapped(lines, "Estimated total monthly payment " + moneyText(totalMonthlyPayment(payment, firstPremium, m)) +
                       " (principal and interest, mortgage insurance, escrow).");
  }
  return lines;
}

}  // namespace kv::loan
