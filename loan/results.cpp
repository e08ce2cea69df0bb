/*
 * Turns the engine's computed record into a Results value and the texts shown beside it. The
 * overload taking the extras' outcome reads the record; the one taking a Computation calls it
 * first, then adds the settlement's payments and the collected warnings. Within the reading, order
 * matters: the final period bounds the schedule, the schedule gives the extras' total, the
 * disclosure takes that total, and the due dates take the disclosure's interval.
 */
#include "loan/results.hpp"

#include "loan/calculation_types.hpp"
#include "loan/decimal_text.hpp"
#include "loan/escrow.hpp"
#include "loan/given_loan.hpp"
#include "loan/loan_warnings.hpp"
#include "loan/todays_summary.hpp"

#include "final_period.hpp"
#include "loan_type.hpp"
#include "request_layout.hpp"

#include <algorithm>

namespace kv::loan {

namespace {

namespace rq = engine::request;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// The engine writes the rate path into the step rows: each row's rate for its rateMonths periods, in order;
// a row whose months are zero (the twelfth once the path ran out of rows) holds to the end.
std::vector<RateSegment> ratePathOf(ConstBytes request, int finalPeriod) {
  std::vector<RateSegment> path;
  int next = 1;
  for (std::size_t k = 1; k <= rq::stepRows.count && next <= finalPeriod; ++k) {
    const std::int64_t rate = read(request, rq::stepRows.at(k, rq::step_row::rate)).units();
    const std::int64_t months = read(request, rq::stepRows.at(k, rq::step_row::rateMonths)).units();
    // Both fields zero mark an unused row and end the path; a zero rate with months is still a
    // segment.
    if (rate == 0 && months == 0) break;
    const bool toTheEnd = months == 0 || k == rq::stepRows.count;
    // With next 13 and 12 months the segment is 13 to 24; if the final period is 20 it is cut to
    // 13 to 20.
    const int last = toTheEnd ? finalPeriod : static_cast<int>(std::min<std::int64_t>(finalPeriod, next + months - 1));
    if (last >= next) path.push_back(RateSegment{next, last, rate});
    next = last + 1;
  }
  // a path that stops short (rows that ran out) keeps its last rate
  if (!path.empty() && path.back().lastPeriod < finalPeriod) path.back().lastPeriod = finalPeriod;
  return path;
}

int finalPeriod(ConstBytes request) { return engine::finalPeriod(request); }

// Meaningful only for results with hasExtras: otherwise the figures without extras are all zero
// and the differences come out negative. With 360 periods without extras and 300 with them,
// periodsSaved is 60.
ExtraSummary extraSummaryOf(const Results& r) {
  ExtraSummary s;
  s.totalExtra = r.totalExtra;
  s.finalPeriod = r.finalPeriod;
  s.finalPeriodWithout = r.withoutExtra.finalPeriod;
  s.periodsSaved = s.finalPeriodWithout - s.finalPeriod;
  s.totalInterest = r.totalInterest;
  s.totalInterestWithout = r.withoutExtra.totalInterest;
  s.interestSaved = s.totalInterestWithout - s.totalInterest;
  s.totalPaid = r.totalPaid;
  s.totalPaidWithout = r.withoutExtra.totalPaid;
  return s;
}

std::vector<std::string> insuranceTexts(const Results& results) {
  if (results.insuranceBasis == ' ') return {"none"};
  std::vector<std::string> texts;
  for (const InsuranceRate& row : results.insuranceRates) {
    texts.push_back(formatDecimal(row.rate, 4) + " % a year for " + std::to_string(row.months) + " periods");
  }
  // Keeps front() below valid: a basis "F" with no rows gives "F, no premium rate".
  if (texts.empty()) texts.emplace_back("no premium rate");
  texts.front() = std::string(1, results.insuranceBasis) + ", " + texts.front();
  return texts;
}

// Warnings are gathered in a fixed order: console lines, the loan's own, those of the terms sent,
// then escrow.
Results resultsOf(const LoanTerms& terms, ConstBytes request, const Computation& c,
                  const std::vector<std::string>& console) {
  Results f = resultsOf(terms, request, c.extras);
  f.calculatedPayment = c.calculatedPayment;
  f.enteredPaymentUsed = c.enteredPaymentUsed;

  std::string lines;
  for (const std::string& line : console) {
    // the growing-equity line is told in plain words among the warnings
    if (line.find("EXCEEDED 12 CHANGES") == std::string::npos) f.warnings.push_back(line);
    // A line kept out of the warnings is still joined here, so loanWarnings gets the whole console
    // text.
    lines += line;
  }
  for (std::string& w : loanWarnings(request, lines)) f.warnings.push_back(std::move(w));
  // the schedule is read once, above
  const std::int64_t firstPayment = f.schedule.empty() ? 0 : f.schedule.front().payment;
  // An empty schedule has no front row, so payment and premium both count as 0.
  const std::int64_t firstPremium = f.schedule.empty() ? 0 : f.schedule.front().insurance;
  f.todaysSummary = todaysSummaryLines(terms, c.sent, firstPayment, firstPremium);
  f.cappedRatePath = c.sent.ratePath;
  f.insuranceEnd = c.sent.insuranceEnd;
  f.warnings.insert(f.warnings.end(), c.sent.warnings.begin(), c.sent.warnings.end());
  if (auto w = escrowWarning(monthlyEscrowOf(terms.escrow), c.paymentUsed.units())) f.warnings.push_back(std::move(*w));
  return f;
}

// Reads every figure in the engine's own integer units, without rounding or conversion.
Results resultsOf(const LoanTerms& terms, ConstBytes r, const ExtraOutcome& extras) {
  const auto units = [&](const auto& field) { return read(r, field).units(); };
  Results f;
  f.loanTypeName = trimmed(loanTypeName(terms.types));
  f.typeNames = typeNamesOf(terms.types);
  f.loanType = readChar(r, rq::loanType);
  f.adjustableFlag = readChar(r, rq::adjustableFlag);
  f.termMonths = units(rq::termMonths);
  f.balloonMonths = units(rq::balloonMonths);
  f.rate = units(rq::noteRate);
  f.amount = units(rq::loanAmount);
  f.payment = units(rq::payment);
  f.totalPaid = units(rq::totalPaid);
  // as the viewer totals them: the principal is the loan amount, the interest the rest of what was paid
  f.totalPrincipal = terms.loanAmount.units();
  // Derived, not read: 150,000.00 paid on a loan of 100,000.00 gives 50,000.00 interest.
  f.totalInterest = f.totalPaid - f.totalPrincipal;
  f.totalInsurance = units(rq::totalInsurance);
  f.highestBalance = units(rq::highestBalance);
  f.subsidyTotal = units(rq::subsidyTotal);
  f.annualPercentageRate = units(rq::annualPercentageRate);

  f.insuranceBasis = readChar(r, rq::insuranceBasis);
  // A row without periods is passed over and does not end the loop, so a later row that has
  // periods is still taken.
  for (std::size_t k = 1; f.insuranceBasis != ' ' && k <= rq::insuranceRates.count; ++k) {
    const std::int64_t months = units(rq::insuranceRates.at(k, rq::insurance_row::months));
    if (months > 0)
      f.insuranceRates.push_back(InsuranceRate{units(rq::insuranceRates.at(k, rq::insurance_row::rate)), months});
  }

  // The engine's count is capped by the size of the table, so a larger count cannot lead past its
  // last row.
  const std::int64_t groups = units(rq::streamCount);
  for (std::size_t k = 1; k <= rq::paymentStream.count && static_cast<std::int64_t>(k) <= groups; ++k) {
    f.stream.push_back(StreamGroup{units(rq::paymentStream.at(k, rq::stream_row::count)),
                                   units(rq::paymentStream.at(k, rq::stream_row::amount))});
  }
  // Step rows count for a stepped type or a set adjustable flag; a blank and a zero byte both mean
  // no flag.
  const bool steps = engine::usesStepRows(engine::loanTypeOf(f.loanType)) ||
                     (f.adjustableFlag != ' ' && f.adjustableFlag != '\0');
  for (std::size_t k = 1; steps && k <= rq::stepRows.count; ++k) {
    RateStep s{units(rq::stepRows.at(k, rq::step_row::rate)), units(rq::stepRows.at(k, rq::step_row::rateMonths)),
               units(rq::stepRows.at(k, rq::step_row::amortMonths)),
               readChar(r, rq::stepRows.at(k, rq::step_row::basis))};
    // Only a row with both fields zero ends the list; a rate with zero months, which holds to the
    // end, is kept.
    if (s.rate == 0 && s.rateMonths == 0) break;
    f.rateSteps.push_back(s);
  }
  f.finalPeriod = finalPeriod(r);
  const std::vector<std::int64_t>& rowExtras = extras.rowExtras;
  for (int n = 1; n <= f.finalPeriod; ++n) {
    namespace s = rq::schedule_row;
    const auto row = static_cast<std::size_t>(n);
    f.schedule.push_back(ScheduleRow{n, units(rq::schedule.at(row, s::principal)),
                                     units(rq::schedule.at(row, s::interest)),
                                     units(rq::schedule.at(row, s::insurance)), units(rq::schedule.at(row, s::payment)),
                                     units(rq::schedule.at(row, s::balance)), 0, std::nullopt});
    // rowExtras may be shorter than the schedule; periods past its end keep an extra of 0.
    if (row <= rowExtras.size()) f.schedule.back().extra = rowExtras[row - 1];
    f.totalExtra += f.schedule.back().extra;
  }
  // Without extras, hasExtras stays false and the comparison stays at zero and empty.
  if (extras.any()) {
    const ExtraSummary summary = extraSummaryOf(r, terms.loanAmount.units(), extras);
    f.hasExtras = true;
    f.withoutExtra = WithoutExtra{summary.finalPeriodWithout, summary.totalInterestWithout, summary.totalPaidWithout};
    f.balancesWithout = extras.balancesWithout;
  }
  if (terms.types.ticked(box::kAdjustable)) f.ratePath = ratePathOf(r, f.finalPeriod);
  const LoanDates& dates = terms.dates;
  DisclosureInput disclosure = disclosureInputOf(r, f.amount, dates, f.finalPeriod);
  // Needs the total summed in the schedule loop above, so it cannot move before it.
  disclosure.extraPayments = f.totalExtra;
  f.disclosure = disclosureOf(disclosure);
  // Without a usable first payment date the rows keep an empty due date. The interval comes from
  // the disclosure, which must be built by now.
  if (const auto first = calendarDate(dates.firstPaymentDate)) {
    for (ScheduleRow& l : f.schedule) l.due = dueDate(*first, l.period, f.disclosure.interval);
  }
  f.enteredPayment = terms.payment.units();
  // A starting value equal to the entered payment; the overload with a Computation replaces it
  // with the engine's own.
  f.calculatedPayment = terms.payment.units();
  // No console text is passed here, unlike the call that fills the full warnings list.
  f.loanWarnings = loanWarnings(r, {});
  return f;
}

}  // namespace kv::loan
