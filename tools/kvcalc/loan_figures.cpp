/*
 * Gathers one computed loan into a LoanFigures, from which the output formats take their numbers.
 * figuresOf reads the engine's returned request field by field, and adds what the request does not
 * hold from the loan's terms, its input and the LoanResult. The steps build on each other: the
 * schedule yields the total of the extras, the disclosure needs that total, and the due dates need
 * the disclosure's interval. The other functions turn ticked boxes and premium rows into text.
 */
#include "loan_figures.hpp"

#include "decimal_text.hpp"

#include "loan_types.hpp"
#include "term_screens.hpp"

namespace kv::kvcalc {

namespace {

namespace rq = engine::request;

// clang-format off
constexpr std::array<std::string_view, 12> kBoxNames{"biweekly", "gem",   "buydown",       "gpm1", "equal", "gpm2",
                                                     "adjustable", "gpm3", "interest-only", "gpm4", "step",  "gpm5"};
// clang-format on

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// Position k of the array is box k + 1, and kBoxNames follows the same order: with boxes[1] and
// boxes[10] set the result is "gem", "step".
std::vector<std::string> typeNamesOf(const std::array<bool, 12>& boxes) {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < boxes.size(); ++k)
    if (boxes[k]) names.emplace_back(kBoxNames[k]);
  if (names.empty()) names.emplace_back("fixed");
  return names;
}

std::vector<std::string> insuranceTexts(const LoanFigures& figures) {
  if (figures.insuranceBasis == ' ') return {"none"};
  std::vector<std::string> texts;
  for (const InsuranceRate& row : figures.insuranceRates) {
    texts.push_back(formatDecimal(row.rate, 4) + " % a year for " + std::to_string(row.months) + " periods");
  }
  // A basis without rows still gets one text, so front() below has an element to work on; basis F
  // then reads "F, no premium rate".
  if (texts.empty()) texts.emplace_back("no premium rate");
  texts.front() = std::string(1, figures.insuranceBasis) + ", " + texts.front();
  return texts;
}

LoanFigures figuresOf(const LoanSheet& loan, const LoanResult& result) {
  const ConstBytes r(loan.sheet.request);
  const auto units = [&](const auto& field) { return read(r, field).units(); };
  LoanFigures f;
  f.loanTypeName = trimmed(loan::loanTypeName(loan.terms.types));
  f.todaysSummary = result.summary;
  f.estimate = result.estimate;
  f.typeNames = typeNamesOf(loan.input.boxes);
  f.loanType = readChar(r, rq::loanType);
  f.adjustableFlag = readChar(r, rq::adjustableFlag);
  f.termMonths = units(rq::termMonths);
  f.balloonMonths = units(rq::balloonMonths);
  f.rate = units(rq::noteRate);
  f.amount = units(rq::loanAmount);
  f.payment = units(rq::payment);
  f.totalPaid = units(rq::totalPaid);
  // as the viewer totals them: the principal is the loan amount, the interest the rest of what was paid
  f.totalPrincipal = loan.terms.loanAmount.units();
  // With 12000000 cents paid on a loan of 10000000, the interest is 2000000.
  f.totalInterest = f.totalPaid - f.totalPrincipal;
  f.totalInsurance = units(rq::totalInsurance);
  f.highestBalance = units(rq::highestBalance);
  f.subsidyTotal = units(rq::subsidyTotal);
  f.annualPercentageRate = units(rq::annualPercentageRate);

  f.insuranceBasis = readChar(r, rq::insuranceBasis);
  // Request rows count from 1. A row without months is skipped and the scan goes on, unlike the
  // step rows below, where an empty row ends the list.
  for (std::size_t k = 1; f.insuranceBasis != ' ' && k <= rq::insuranceRates.count; ++k) {
    const std::int64_t months = units(rq::insuranceRates.at(k, rq::insurance_row::months));
    if (months > 0)
      f.insuranceRates.push_back(InsuranceRate{units(rq::insuranceRates.at(k, rq::insurance_row::rate)), months});
  }

  const std::int64_t groups = units(rq::streamCount);
  // Bounded by the table's size as well as by the count the request reports, so a larger count
  // cannot read past the last row.
  for (std::size_t k = 1; k <= rq::paymentStream.count && static_cast<std::int64_t>(k) <= groups; ++k) {
    f.stream.push_back(StreamGroup{units(rq::paymentStream.at(k, rq::stream_row::count)),
                                   units(rq::paymentStream.at(k, rq::stream_row::amount))});
  }
  // An adjustable flag that is neither blank nor NUL also brings in the step rows, whatever the
  // loan type says.
  const bool steps = engine::usesStepRows(engine::loanTypeOf(f.loanType)) ||
                     (f.adjustableFlag != ' ' && f.adjustableFlag != '\0');
  for (std::size_t k = 1; steps && k <= rq::stepRows.count; ++k) {
    RateStep s{units(rq::stepRows.at(k, rq::step_row::rate)), units(rq::stepRows.at(k, rq::step_row::rateMonths)),
               units(rq::stepRows.at(k, rq::step_row::amortMonths)),
               readChar(r, rq::stepRows.at(k, rq::step_row::basis))};
    // Both must be zero to end the list; a row with a zero rate and some months is kept.
    if (s.rate == 0 && s.rateMonths == 0) break;
    f.rateSteps.push_back(s);
  }
  for (int n = 1; n <= result.finalPeriod; ++n) {
    namespace s = rq::schedule_row;
    const auto row = static_cast<std::size_t>(n);
    f.schedule.push_back(
        ScheduleLine{n, units(rq::schedule.at(row, s::principal)), units(rq::schedule.at(row, s::interest)),
                     units(rq::schedule.at(row, s::insurance)), units(rq::schedule.at(row, s::payment)),
                     units(rq::schedule.at(row, s::balance)), 0, std::nullopt});
    // rowExtras may be shorter than the schedule. Period n takes element n - 1, and periods past
    // its end keep an extra of 0.
    if (row <= result.rowExtras.size()) f.schedule.back().extra = result.rowExtras[row - 1];
    f.totalExtra += f.schedule.back().extra;
  }
  if (result.withoutExtra) {
    f.hasExtras = true;
    f.withoutExtra = *result.withoutExtra;
  }
  const loan::LoanDates& dates = loan.terms.dates;
  loan::DisclosureInput disclosure = loan::disclosureInputOf(r, f.amount, dates, result.finalPeriod);
  // Has to be set before disclosureOf runs, and totalExtra is complete only after the schedule
  // loop.
  disclosure.extraPayments = f.totalExtra;
  f.disclosure = loan::disclosureOf(disclosure);
  // When the terms give no calendar date, the lines keep an empty due date.
  if (const auto first = loan::calendarDate(dates.firstPaymentDate)) {
    for (ScheduleLine& l : f.schedule) l.due = loan::dueDate(*first, l.period, f.disclosure.interval);
  }
  return f;
}

}  // namespace kv::kvcalc
