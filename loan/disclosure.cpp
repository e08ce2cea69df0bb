/*
 * Builds the borrower's summary in three steps: disclosureInputOf reads a computed request,
 * disclosureOf derives the figures and due dates, and disclosureLines sets them as text. Money
 * stays in whole cents and the rate in thousandths of a percent until moneyText and rateText print
 * them. The request has to be computed before it is read here, since the payment stream and the
 * schedule rows come out of it. Without a first payment date the summary falls back to period
 * numbers.
 */
#include "loan/disclosure.hpp"

#include "request_layout.hpp"

#include <cstdio>

namespace kv::loan {

namespace {

namespace rq = engine::request;

std::string padRight(std::string s, std::size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

std::string padLeft(const std::string& s, std::size_t n) {
  return s.size() < n ? std::string(n - s.size(), ' ') + s : s;
}

std::string longDate(CalendarDate d) {
  char out[16];
  std::snprintf(out, sizeof out, "%02u/%02u/%04d", unsigned(d.month()), unsigned(d.day()), int(d.year()));
  return out;
}

// label, figure right-aligned, what it means
std::string figureLine(std::string_view label, const std::string& figure, std::string_view meaning) {
  // The label, the figure and the gap take 23 + 12 + 2 = 37 characters, which leaves a meaning 33
  // of the 70 in kDisclosureWidth. Padding does not cut, so a longer label or figure widens the
  // line.
  return padRight(std::string(label), 23) + padLeft(figure, 12) + "  " + std::string(meaning);
}

}  // namespace

std::string moneyText(std::int64_t cents) {
  // The magnitude is taken as unsigned, so the lowest 64-bit value does not overflow and the sign
  // is added once at the end.
  const std::uint64_t size = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string whole = std::to_string(size / 100);
  // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
  // 1234,567 and then 1,234,567.
  for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ",");
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, ".%02u", static_cast<unsigned>(size % 100));
  return (cents < 0 ? "-" : "") + whole + fraction;
}

std::string rateText(std::int64_t thousandths) {
  char out[24];
  std::snprintf(out, sizeof out, "%lld.%03lld", static_cast<long long>(thousandths / 1000),
                static_cast<long long>(thousandths % 1000 < 0 ? -(thousandths % 1000) : thousandths % 1000));
  return out;
}

Disclosure disclosureOf(const DisclosureInput& in) {
  Disclosure d;
  d.annualPercentageRate = in.annualPercentageRate;
  // The prepaid charge lowers the amount financed and so raises the finance charge by as much: a
  // loan of 100,000.00 with 1,000.00 prepaid and payments of 250,000.00 gives 99,000.00 financed
  // and a charge of 151,000.00.
  d.amountFinanced = in.loanAmount - in.dates.prepaidFinanceCharge;
  for (const PaymentGroup& g : in.groups) d.totalOfPayments += g.total;
  d.financeCharge = d.totalOfPayments - d.amountFinanced;
  d.totalInsurance = in.totalInsurance;
  d.firstInsurance = in.firstInsurance;
  d.finalPeriod = in.finalPeriod;
  d.interval = in.interval;
  const std::optional<CalendarDate> first = calendarDate(in.dates.firstPaymentDate);
  for (const PaymentGroup& g : in.groups) {
    ScheduleLine line{g.count, g.payment, g.firstPeriod, std::nullopt};
    // Due dates are counted from the first payment date by period number; without that date the
    // line keeps just its periods.
    if (first) line.firstDue = dueDate(*first, g.firstPeriod, in.interval);
    d.schedule.push_back(line);
  }
  if (first && in.finalPeriod > 0) d.payoffDate = dueDate(*first, in.finalPeriod, in.interval);
  return d;
}

DisclosureInput disclosureInputOf(ConstBytes r, std::int64_t loanAmount, const LoanDates& dates, int finalPeriod) {
  namespace sr = rq::stream_row;
  namespace row = rq::schedule_row;
  DisclosureInput in;
  in.loanAmount = loanAmount;
  in.dates = dates;
  // For other request codes the rate stays unset, and the summary then prints "not figured".
  if (readChar(r, rq::requestCode) == 'A') in.annualPercentageRate = read(r, rq::annualPercentageRate).units();
  in.interval = readChar(r, rq::loanType) == 'B' ? PaymentInterval::Biweekly : PaymentInterval::Monthly;
  in.totalInsurance = read(r, rq::totalInsurance).units();
  in.firstInsurance = read(r, rq::schedule.at(1, row::insurance)).units();
  in.finalPeriod = finalPeriod;
  // The stream holds counts without starting periods, so the starts are summed up here: counts of
  // 12 and 348 start at periods 1 and 13.
  int period = 1;
  for (std::size_t k = 1; k <= rq::paymentStream.count; ++k) {
    const auto count = static_cast<int>(read(r, rq::paymentStream.at(k, sr::count)).units());
    // The first row without a positive count ends the stream; rows after it are not read.
    if (count <= 0) break;
    // The row index is held to the last schedule row so the read stays inside the table, while the
    // group keeps its own starting period.
    const auto at = static_cast<std::size_t>(std::min(period, static_cast<int>(rq::schedule.count)));
    // The total comes from the stream, premiums included, but the payment from the schedule row of
    // the group's first period.
    in.groups.push_back(PaymentGroup{count, read(r, rq::paymentStream.at(k, sr::amount)).units(),
                                     read(r, rq::schedule.at(at, row::payment)).units(), period});
    period += count;
  }
  return in;
}

std::vector<std::string> disclosureLines(const Disclosure& d, std::size_t maxLines) {
  std::vector<std::string> lines;
  lines.push_back(figureLine(
      "ANNUAL PERCENTAGE RATE", d.annualPercentageRate ? rateText(*d.annualPercentageRate) + " %" : "not figured",
      d.annualPercentageRate ? "the yearly cost of the credit" : "it needs a first payment date"));
  lines.push_back(figureLine("FINANCE CHARGE", moneyText(d.financeCharge), "the dollars the credit will cost"));
  lines.push_back(figureLine("AMOUNT FINANCED", moneyText(d.amountFinanced), "the credit provided to you"));
  lines.push_back(figureLine("TOTAL OF PAYMENTS", moneyText(d.totalOfPayments), "paid when all payments are made"));
  lines.emplace_back();
  lines.emplace_back("PAYMENT SCHEDULE");
  const char* every = d.interval == PaymentInterval::Biweekly ? "every 14 days" : "monthly";
  // the lines after the schedule: premiums (two), a blank line, the payoff
  const std::size_t after = (d.totalInsurance != 0 ? 2 : 0) + 2;
  std::size_t shown = d.schedule.size();
  // Six lines are already in place here. With maxLines 20 and insurance, 6 before and 4 after
  // leave room for 10 groups; if there are 12, 9 are shown and the tenth line counts the other 3.
  // A maxLines of 0 sets no limit.
  if (maxLines != 0 && lines.size() + shown + after > maxLines) {
    // The comparison comes before the subtraction because these sizes are unsigned and would wrap
    // around below zero.
    shown = maxLines > lines.size() + after + 1 ? maxLines - lines.size() - after - 1 : 0;
  }
  for (std::size_t k = 0; k < d.schedule.size(); ++k) {
    // When nothing is cut, shown equals the schedule's size and this is not reached.
    if (k == shown) {
      lines.push_back("  and " + std::to_string(d.schedule.size() - shown) + " more payment groups");
      break;
    }
    const ScheduleLine& s = d.schedule[k];
    std::string line = padLeft(std::to_string(s.count), 5) + (s.count == 1 ? " payment  of " : " payments of ") +
                       padLeft(moneyText(s.payment), 12);
    if (s.firstDue) {
      line += s.count == 1 ? "  due " + longDate(*s.firstDue)
                           : std::string("  ") + every + " from " + longDate(*s.firstDue);
    } else {
      // The last period is inclusive, hence the minus one: 348 payments from period 13 run to 360.
      line += s.count == 1
                  ? "  in period " + std::to_string(s.firstPeriod)
                  : "  periods " + std::to_string(s.firstPeriod) + " to " + std::to_string(s.firstPeriod + s.count - 1);
    }
    lines.push_back(line);
  }
  if (d.totalInsurance != 0) {
    lines.push_back("  each with its mortgage insurance premium (" + moneyText(d.firstInsurance) + " at first),");
    lines.push_back("  " + moneyText(d.totalInsurance) + " in all");
  }
  lines.emplace_back();
  lines.push_back(d.payoffDate ? figureLine("PAYOFF DATE", longDate(*d.payoffDate),
                                            "the last payment, period " + std::to_string(d.finalPeriod))
                               : figureLine("LAST PAYMENT", "period " + std::to_string(d.finalPeriod),
                                            "dates need a first payment date"));
  return lines;
}

}  // namespace kv::loan
