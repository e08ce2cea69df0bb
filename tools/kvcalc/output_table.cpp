/*
 * Lays out a computed loan as plain text: the borrower's summary, one labelled line per figure,
 * the blocks that only some loans have, then the schedule in columns. Everything goes into one
 * string stream, and without the schedule the text simply ends before the period rows. Figures are
 * formatted first and padded afterwards, so the widths count characters of finished text.
 */
#include "loan_options.hpp"
#include "output.hpp"

#include <sstream>

namespace kv::kvcalc {

namespace {

std::string right(const std::string& s, std::size_t width) {
  // Text as wide as the column or wider is returned whole: a large figure pushes its row out of
  // line rather than losing digits.
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

void item(std::ostringstream& out, std::string_view label, const std::string& value) {
  std::string l(label);
  // resize pads a short label but would cut one longer than 26 characters, so a new label has to
  // stay below that.
  l.resize(26, ' ');
  out << l << value << '\n';
}

// The borrower's summary: the four figures, the payment schedule, the payoff.
std::string summaryLines(const loan::Results& f) {
  std::string out;
  for (const std::string& line : loan::disclosureLines(f.disclosure)) out += line + '\n';
  if (!f.todaysSummary.empty()) out += '\n';
  for (const std::string& line : f.todaysSummary) out += line + '\n';
  return out;
}

}  // namespace

std::string tableOutput(const LoanSheet& loan, const loan::Results& f, bool schedule) {
  const loan::Results& result = f;
  std::ostringstream out;
  out << summaryLines(f) << '\n';
  item(out, "Loan type", f.loanTypeName);
  // the engine returns the term as the balloon term of a loan without one
  const bool balloon = !loan.terms().balloonMonths.isZero();
  item(out, "Term in months",
       std::to_string(f.termMonths) + (balloon ? "   balloon term " + std::to_string(f.balloonMonths) : ""));
  item(out, "Note interest rate", formatRate(f.rate) + " %");
  item(out, "Loan amount", formatMoney(f.amount));
  item(out, "Payment", formatMoney(f.payment));
  // Shown only when a payment was entered and the calculated one differs from it; the note tells
  // which of the two is used.
  if (result.enteredPayment != 0 && result.calculatedPayment != result.enteredPayment) {
    item(out, "Calculated payment",
         formatMoney(result.calculatedPayment) +
             (result.enteredPaymentUsed ? " (the entered payment is used)" : " (used)"));
  }
  item(out, "Total principal", formatMoney(f.totalPrincipal));
  item(out, "Total interest", formatMoney(f.totalInterest));
  item(out, "Total payments", formatMoney(f.totalPaid));
  std::string premium;
  for (const std::string& text : loan::insuranceTexts(f)) premium += (premium.empty() ? "" : "; ") + text;
  item(out, "Insurance premium", premium);
  item(out, "Total insurance", formatMoney(f.totalInsurance));
  if (f.hasExtras) item(out, "Total extra payments", formatMoney(f.totalExtra));
  item(out, "Final period", std::to_string(result.finalPeriod));
  if (f.disclosure.payoffDate) item(out, "Payoff date", loan::isoDate(*f.disclosure.payoffDate));
  if (loan.terms().aprAsked) {
    item(out, "Annual percentage rate", formatRate(f.annualPercentageRate) + " %");
    // A result that carries no odd days shows 0.
    item(out, "Odd days", std::to_string(result.oddDays.value_or(0)));
  }
  if (f.hasExtras) {
    const loan::WithoutExtra& w = f.withoutExtra;
    out << "\nWithout the extra payments\n";
    item(out, "  Final period", std::to_string(w.finalPeriod));
    item(out, "  Total interest", formatMoney(w.totalInterest));
    item(out, "  Total payments", formatMoney(w.totalPaid));
    // With 360 periods without the extras and 300 with them, 60 are saved.
    item(out, "  Periods saved", std::to_string(w.finalPeriod - result.finalPeriod));
    item(out, "  Interest saved", formatMoney(w.totalInterest - f.totalInterest));
  }
  if (f.estimate) {
    out << "\nLoan Estimate\n";
    for (const std::string& line : loan::loanEstimateLines(*f.estimate)) out << line << '\n';
  }
  if (!schedule) return out.str();
  // The heading and the rows below repeat the same widths (6, 14, 14, 11, 14, the optional 12,
  // then 14), so a change to one needs the same change in the other.
  out << '\n'
      << right("period", 6) << right("principal", 14) << right("interest", 14) << right("insurance", 11)
      << right("payment", 14);
  if (f.hasExtras) out << right("extra", 12);
  out << right("balance", 14) << '\n';
  for (const loan::ScheduleRow& l : f.schedule) {
    out << right(std::to_string(l.period), 6) << right(formatMoney(l.principal), 14)
        << right(formatMoney(l.interest), 14) << right(formatMoney(l.insurance), 11)
        << right(formatMoney(l.payment), 14);
    if (f.hasExtras) out << right(formatMoney(l.extra), 12);
    out << right(formatMoney(l.balance), 14) << '\n';
  }
  return out.str();
}

}  // namespace kv::kvcalc
