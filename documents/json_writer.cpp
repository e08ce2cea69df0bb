// The JSON document of one computed loan: kvcalc --format json and the API's korvald_compute, the same bytes
// because the same code. Written member by member into the one string, with no document built first: a
// 360-period loan's two thousand figures cost their digits.
#include "documents/json_writer.hpp"

#include "documents/json_stream.hpp"

#include "loan/calculation_types.hpp"
#include "loan/decimal_text.hpp"
#include "loan/escrow.hpp"
#include "loan/given_loan.hpp"
#include "loan/insurance_end.hpp"

namespace kv::documents {

namespace {

using loan::formatDecimal;
using loan::formatRate;

// Amounts go out as exact decimal strings: a JSON number would be read back as binary floating point.
void money(JsonStream& w, std::string_view name, std::int64_t cents) { w.key(name).text(loan::formatMoney(cents)); }
// The units are put in decimal form by formatRate and go out as text, like the amounts. Key and
// value are set in one expression because the stream keeps only a view of the name until the value
// is written.
void rate(JsonStream& w, std::string_view name, std::int64_t units) { w.key(name).text(loan::formatRate(units)); }

// A loan file's text fields may hold any bytes; they go out as the report prints them.
std::string shown(std::string_view text) {
  // Works byte by byte, so a character of two UTF-8 bytes becomes two question marks and the
  // length in bytes stays. Both comparisons are needed: where char is signed, bytes from 0x80 up
  // are negative and caught by the first, elsewhere by the second.
  std::string out(text);
  for (char& c : out)
    if (c < ' ' || c > '~') c = '?';
  return out;
}

// Serves the inputs and the results alike, so that the basis entered and the basis used can be
// compared as strings.
std::string basisName(char basis) { return basis == ' ' ? "none" : std::string(1, basis); }

// A date not given goes out empty, as it was given.
std::string givenDate(const std::string& mmddyy) { return mmddyy == "000000" ? std::string() : mmddyy; }

// The key is written either way, with null for a missing date. scheduleOf differs: it leaves the
// key out of a row without a date.
void isoDateOrNull(JsonStream& w, std::string_view name, const std::optional<loan::CalendarDate>& date) {
  if (date) w.key(name).text(loan::isoDate(*date));
  else w.key(name).null();
}

// The strings do not pass through shown, so type names and warnings keep any UTF-8 they hold. An
// empty list still writes its key, with [].
void texts(JsonStream& w, std::string_view name, const std::vector<std::string>& values) {
  w.key(name).beginArray();
  for (const std::string& v : values) w.text(v);
  w.endArray();
}

// For the engine's rows only; inputsOf has its own loop for the entered ones, whose decimals must
// first give up their units. Both use four decimals, and have to stay alike for the two lists to
// compare.
void insuranceRows(JsonStream& w, const std::vector<loan::InsuranceRate>& rows) {
  w.key("rates").beginArray();
  for (const loan::InsuranceRate& row : rows) {
    w.beginObject().key("rate").text(formatDecimal(row.rate, 4)).key("months").number(row.months).endObject();
  }
  w.endArray();
}

// Writes the terms as entered. Blocks of a loan kind depend on its ticked box, the later ones on
// whether the term was given. Each key call must stand right before its value: the stream does not
// clear the name, so a value without its own key would repeat the last one.
void inputsOf(JsonStream& w, const loan::LoanTerms& in, const JsonSettings& settings) {
  const auto ticked = [&](int box) { return in.types.ticked(box); };
  w.key("inputs").beginObject();
  // The file name goes out as given, with its UTF-8, where the description lines are reduced to
  // printable ASCII.
  if (!settings.loanFile.empty()) w.key("loan").text(settings.loanFile);
  w.key("term").number(in.termMonths.units());
  w.key("balloon").number(in.balloonMonths.units());
  rate(w, "rate", in.noteRate.units());
  money(w, "amount", in.loanAmount.units());
  money(w, "payment", in.payment.units());
  texts(w, "type", loan::typeNamesOf(in.types));
  w.key("description").beginArray();
  for (const std::string& d : in.description) w.text(shown(d));
  w.endArray();
  if (ticked(loan::box::kStepRate) || ticked(loan::box::kBuydown)) {
    w.key("steps").beginArray();
    for (const loan::StepRow& s : in.steps) {
      // The first zero rate ends the list, whatever follows: rates 5, 6, 0, 7 give two steps. The
      // report's stepBlock stops at the same row.
      if (s.rate.isZero()) break;
      w.beginObject();
      rate(w, "rate", s.rate.units());
      w.key("rateMonths").number(s.rateMonths.units());
      w.key("amortMonths").number(s.amortMonths.units());
      w.key("basis").text(std::string(1, s.basis));
      w.endObject();
    }
    w.endArray();
  }
  // Depends on the box alone, so a loan on caps with this box ticked gets both this block and the
  // caps members further down. The report prints one of the two.
  if (ticked(loan::box::kAdjustable)) {
    const loan::AdjustableTerms& a = in.adjustable;
    w.key("adjustable").beginObject();
    w.key("indexUsed").text(shown(a.indexUsed));
    w.key("indexDate").text(a.indexDate);
    rate(w, "index", a.index.units());
    rate(w, "margin", a.margin.units());
    rate(w, "rateIncreaseCap", a.increaseCap.units());
    rate(w, "maxRate", a.maxRate.units());
    rate(w, "rateDecreaseCap", a.decreaseCap.units());
    rate(w, "minRate", a.minRate.units());
    w.key("firstRateChange").number(a.firstRateChange.units());
    w.key("rateChangeFrequency").number(a.rateFrequency.units());
    w.key("firstPaymentChange").number(a.firstPaymentChange.units());
    w.key("paymentChangeFrequency").number(a.paymentFrequency.units());
    rate(w, "maxPaymentChange", a.maxPaymentChange.units());
    w.key("maxBalance").number(a.maxBalance.units());
    rate(w, "projectedRate", a.projectedRate.units());
    w.endObject();
  }
  if (ticked(loan::box::kEqual)) {
    w.key("equal").beginObject();
    rate(w, "qualifyingRate", in.equal.qualifyingRate.units());
    w.key("paymentChange").number(in.equal.paymentChange.units());
    w.endObject();
  }
  // Without insurance a default one stands in, so the insurance object and its rates array are
  // present for every loan.
  const loan::Insurance insurance = in.insurance.value_or(loan::Insurance{});
  w.key("insurance").beginObject().key("basis").text(basisName(insurance.basis));
  w.key("rates").beginArray();
  for (const loan::InsuranceRow& row : insurance.rows) {
    w.beginObject().key("rate").text(formatDecimal(row.rate.units(), 4));
    w.key("months").number(row.months.units()).endObject();
  }
  w.endArray().endObject();
  if (!in.extras.empty()) {
    w.key("extra").beginArray();
    for (const loan::ExtraPayment& e : in.extras) {
      w.beginObject();
      money(w, "amount", e.amount.units());
      w.key("firstPeriod").number(e.first).key("lastPeriod").number(e.last).key("every").number(e.every);
      w.endObject();
    }
    w.endArray();
  }
  if (in.cappedRates) {
    const loan::CappedRates& c = *in.cappedRates;
    // Nothing in the string names the three caps, so their order, first, periodic, lifetime, is
    // part of the format.
    w.key("caps").text(formatRate(c.firstCap.units()) + "/" + formatRate(c.periodicCap.units()) + "/" +
                       formatRate(c.lifetimeCap.units()));
    w.key("fixed-months").number(c.fixedMonths);
    w.key("change-months").number(c.changeMonths);
    rate(w, "floor", c.floor.units());
    w.key("rate-rounding")
        .text(c.rounding == loan::RateRounding::Up     ? "up"
              : c.rounding == loan::RateRounding::Down ? "down"
                                                       : "nearest");
    w.key("interest-only-months").number(c.interestOnlyMonths);
    w.key("index-at").beginArray();
    // Each value is its time, a colon and the index rate. The time is the six-digit date if one
    // was given, otherwise the period number, so a value for period 61 begins with "61:".
    for (const loan::IndexValue& v : c.indexPath)
      w.text((v.date ? loan::sixDigitDate(*v.date) : std::to_string(v.period)) + ":" + formatRate(v.index.units()));
    w.endArray();
  }
  if (in.property) {
    money(w, "property-value", in.property->value.units());
    w.key("insurance-end").number(in.property->endAtRequest ? 80 : 78);
  }
  // The three amounts go out together or not at all, so one that is zero is written beside the
  // others.
  if (in.escrow.any()) {
    money(w, "property-taxes", in.escrow.propertyTaxes.units());
    money(w, "homeowners-insurance", in.escrow.homeownersInsurance.units());
    money(w, "association-dues", in.escrow.associationDues.units());
  }
  // Written only when the annual percentage rate was asked for. A date left at 000000 then comes
  // out as an empty string, not as null.
  if (in.aprAsked) {
    w.key("apr").beginObject();
    w.key("loanDate").text(givenDate(in.dates.loanDate));
    w.key("firstPayment").text(givenDate(in.dates.firstPaymentDate));
    money(w, "prepaidFinanceCharge", in.dates.prepaidFinanceCharge);
    w.endObject();
  }
  w.endObject();
}

void disclosureOf(JsonStream& w, const loan::Disclosure& d) {
  w.key("disclosure").beginObject();
  // A missing rate is null rather than zero, which would read as a computed figure.
  if (d.annualPercentageRate) rate(w, "annualPercentageRate", *d.annualPercentageRate);
  else w.key("annualPercentageRate").null();
  money(w, "financeCharge", d.financeCharge);
  money(w, "amountFinanced", d.amountFinanced);
  money(w, "totalOfPayments", d.totalOfPayments);
  // Groups of payments, each with its count, amount and first period. The array of the same name
  // with one row per period is written by scheduleOf at the top level of the document.
  w.key("schedule").beginArray();
  for (const loan::ScheduleLine& s : d.schedule) {
    w.beginObject().key("count").number(s.count);
    money(w, "payment", s.payment);
    w.key("firstPeriod").number(s.firstPeriod);
    isoDateOrNull(w, "firstDate", s.firstDue);
    w.endObject();
  }
  w.endArray();
  money(w, "totalInsurance", d.totalInsurance);
  w.key("finalPeriod").number(d.finalPeriod);
  isoDateOrNull(w, "payoffDate", d.payoffDate);
  w.endObject();
}

// Both ends are written even when they are equal, so a reader need not treat a fixed payment
// apart.
void lowAndHigh(JsonStream& w, std::string_view name, std::int64_t low, std::int64_t high) {
  w.key(name).beginObject();
  money(w, "min", low);
  money(w, "max", high);
  w.endObject();
}

// Called only when the results hold an estimate. The two adjustable tables inside it are optional
// and their keys are then left out, while the annual percentage rate keeps its key and turns null.
void estimateOf(JsonStream& w, const loan::LoanEstimate& e) {
  w.key("loanEstimate").beginObject();
  w.key("projectedPayments").beginArray();
  for (const loan::PaymentColumn& c : e.projected) {
    w.beginObject().key("firstYear").number(c.firstYear).key("lastYear").number(c.lastYear);
    lowAndHigh(w, "principalAndInterest", c.lowPayment, c.highPayment);
    w.key("interestOnly").boolean(c.interestOnly);
    money(w, "mortgageInsurance", c.insurance);
    money(w, "escrow", c.escrow);
    lowAndHigh(w, "total", c.lowTotal, c.highTotal);
    // only a balloon's column says so: the other columns are written as they always were
    if (c.balloon) w.key("balloon").boolean(true);
    w.endObject();
  }
  w.endArray();
  money(w, "monthlyEscrow", e.escrow.escrow);
  money(w, "monthlyAssociationDues", e.escrow.dues);
  money(w, "taxesInsuranceAndAssessments", e.escrow.taxesInsuranceAndAssessments());
  if (e.rates) {
    const loan::RateTable& r = *e.rates;
    w.key("adjustableInterestRate").beginObject();
    // The member changes its meaning here: a loan on an index path has no single index, so the
    // words stand where a rate would be.
    if (r.indexPath) w.key("index").text("index path");
    else rate(w, "index", r.index.units());
    rate(w, "margin", r.margin.units());
    rate(w, "initialRate", r.initialRate.units());
    rate(w, "minimumRate", r.minimumRate.units());
    rate(w, "maximumRate", r.maximumRate.units());
    w.key("firstChangeMonth").number(r.firstChangeMonth);
    w.key("subsequentChangeMonths").number(r.laterChangeMonths);
    rate(w, "firstChangeLimit", r.firstCap.units());
    rate(w, "subsequentChangeLimit", r.periodicCap.units());
    rate(w, "lifetimeLimit", r.lifetimeCap.units());
    w.endObject();
  }
  if (e.payments) {
    const loan::PaymentTable& p = *e.payments;
    w.key("adjustablePayment").beginObject();
    w.key("interestOnlyMonths").number(p.interestOnlyMonths);
    w.key("stepPayments").boolean(p.steps);
    w.key("firstChangeMonth").number(p.firstChangeMonth);
    money(w, "maximumPayment", p.highestPayment);
    w.key("maximumPaymentFrom").number(p.highestFrom);
    w.endObject();
  }
  w.key("inFiveYears").beginObject();
  money(w, "paid", e.inFiveYears.paid);
  money(w, "principal", e.inFiveYears.principal);
  w.endObject();
  money(w, "loanCosts", e.loanCosts);
  rate(w, "totalInterestPercentage", e.totalInterestPercent);
  if (e.annualPercentageRate) rate(w, "annualPercentageRate", *e.annualPercentageRate);
  else w.key("annualPercentageRate").null();
  w.endObject();
}

// Today's terms beside the engine's results: the rate path, the insurance's end, the escrow.
void todaysResults(JsonStream& w, const loan::LoanTerms& t, const loan::Results& f) {
  // Follows the terms, not the results: a loan on caps writes the array even if the path is empty.
  if (t.cappedRates) {
    w.key("ratePath").beginArray();
    for (const loan::RatePeriod& p : f.cappedRatePath) {
      w.beginObject();
      rate(w, "rate", p.rate.units());
      w.key("firstPeriod").number(p.firstPeriod).key("months").number(p.months).endObject();
    }
    w.endArray();
  }
  // Needs the property and a computed end. If either is missing, the value and the ratio are left
  // out along with the end; the inputs still show the property value as entered.
  if (t.property && f.insuranceEnd) {
    const loan::InsuranceEnd& end = *f.insuranceEnd;
    money(w, "propertyValue", t.property->value.units());
    // A ratio that cannot be had goes out as a zero rate, not as null.
    rate(w, "loanToValue", loan::loanToValue(t.loanAmount, t.property->value).value_or(0));
    w.key("insuranceEnd").beginObject();
    w.key("lastPeriod").number(end.lastPeriod).key("percent").number(end.percent);
    w.key("reason").text(end.reason == loan::InsuranceEndReason::Midpoint ? "midpoint" : "balance");
    // Periods count from 1 and rows from 0, so a last period of 90 reads row 89. The test keeps 0
    // and a period past the schedule from indexing outside it; the date key is then left out. A
    // row without a due date gives null instead.
    if (end.lastPeriod >= 1 && static_cast<std::size_t>(end.lastPeriod) <= f.schedule.size())
      isoDateOrNull(w, "date", f.schedule[static_cast<std::size_t>(end.lastPeriod - 1)].due);
    w.endObject();
  }
  if (t.escrow.any()) {
    const loan::MonthlyEscrow m = loan::monthlyEscrowOf(t.escrow);
    // The first period stands for the whole loan in the total, so a payment that changes later
    // does not show here. Without a schedule both figures are 0 and the total holds the escrow
    // side alone.
    const std::int64_t payment = f.schedule.empty() ? 0 : f.schedule.front().payment;
    const std::int64_t premium = f.schedule.empty() ? 0 : f.schedule.front().insurance;
    w.key("escrow").beginObject();
    money(w, "monthlyEscrow", m.escrow);
    money(w, "monthlyAssociationDues", m.dues);
    money(w, "totalMonthlyPayment", loan::totalMonthlyPayment(payment, premium, m));
    w.key("inFinanceCharge").boolean(false);
    w.endObject();
  }
}

// Writes the figures as the engine left them and computes none itself; only the escrow total and
// the ratio are worked out, in todaysResults.
void resultsOf(JsonStream& w, const loan::LoanTerms& terms, const loan::Results& f) {
  w.key("results").beginObject();
  w.key("loanTypeName").text(f.loanTypeName);
  w.key("loanType").text(std::string(1, f.loanType));
  w.key("adjustableFlag").text(std::string(1, f.adjustableFlag));
  money(w, "payment", f.payment);
  // Zero means that no payment was entered; the calculated one is then the only one and needs no
  // comparison.
  if (f.enteredPayment != 0) {
    money(w, "calculatedPayment", f.calculatedPayment);
    w.key("enteredPaymentUsed").boolean(f.enteredPaymentUsed);
  }
  w.key("termMonths").number(f.termMonths);
  w.key("balloonMonths").number(f.balloonMonths);
  w.key("finalPeriod").number(f.finalPeriod);
  money(w, "totalPrincipal", f.totalPrincipal);
  money(w, "totalInterest", f.totalInterest);
  money(w, "totalPaid", f.totalPaid);
  money(w, "totalInsurance", f.totalInsurance);
  money(w, "highestBalance", f.highestBalance);
  money(w, "subsidyTotal", f.subsidyTotal);
  if (f.hasExtras) money(w, "totalExtra", f.totalExtra);
  // the premium the schedule's insurance figures are of, as the engine used it
  w.key("insurance").beginObject().key("basis").text(basisName(f.insuranceBasis));
  insuranceRows(w, f.insuranceRates);
  w.endObject();
  // The rate is written just when it was asked for, so a reader does not take an uncomputed figure
  // for a result. Odd days not known go out as 0.
  if (terms.aprAsked) {
    rate(w, "annualPercentageRate", f.annualPercentageRate);
    w.key("oddDays").number(f.oddDays.value_or(0));
  }
  todaysResults(w, terms, f);
  w.endObject();
}

void scheduleOf(JsonStream& w, const loan::Results& f) {
  w.key("schedule").beginArray();
  for (const loan::ScheduleRow& l : f.schedule) {
    w.beginObject().key("period").number(l.period);
    money(w, "principal", l.principal);
    money(w, "interest", l.interest);
    money(w, "insurance", l.insurance);
    money(w, "payment", l.payment);
    money(w, "balance", l.balance);
    // Decided for the loan, not the row: with extras every row has the member, those without an
    // extra payment as a zero amount. The date is decided row by row.
    if (f.hasExtras) money(w, "extra", l.extra);
    if (l.due) w.key("date").text(loan::isoDate(*l.due));
    w.endObject();
  }
  w.endArray();
}

}  // namespace

// Builds the document in a fixed order: inputs, results, the optional estimate and comparison,
// warnings, disclosure, stream, rate steps and schedule. The stream writes into out by reference,
// so out must not be moved or returned before the outer object is closed.
std::string loanJson(const loan::LoanTerms& terms, const loan::Results& f, const JsonSettings& settings) {
  std::string out;
  // a schedule row takes under 256 bytes: one allocation for the whole document
  out.reserve(8192 + (settings.withSchedule ? 256 * f.schedule.size() : 0));
  JsonStream w(out);
  w.beginObject();
  inputsOf(w, terms, settings);
  resultsOf(w, terms, f);
  if (f.estimate) estimateOf(w, *f.estimate);
  if (f.hasExtras) {
    const loan::WithoutExtra& without = f.withoutExtra;
    w.key("withoutExtra").beginObject();
    w.key("finalPeriod").number(without.finalPeriod);
    money(w, "totalInterest", without.totalInterest);
    money(w, "totalPaid", without.totalPaid);
    // The loan without extras comes first in both differences, so savings are positive: 360
    // periods against 300 give 60. chartSeriesOf takes them the same way, and the two must agree.
    w.key("periodsSaved").number(without.finalPeriod - f.finalPeriod);
    money(w, "interestSaved", without.totalInterest - f.totalInterest);
    w.endObject();
  }
  texts(w, "warnings", f.warnings);
  disclosureOf(w, f.disclosure);
  w.key("stream").beginArray();
  for (const loan::StreamGroup& g : f.stream) {
    w.beginObject().key("count").number(g.count);
    money(w, "amount", g.amount);
    w.endObject();
  }
  w.endArray();
  // The key is left out when there are no steps, unlike stream and warnings, which are written
  // even when empty.
  if (!f.rateSteps.empty()) {
    w.key("rateSteps").beginArray();
    for (const loan::RateStep& s : f.rateSteps) {
      w.beginObject();
      rate(w, "rate", s.rate);
      w.key("rateMonths").number(s.rateMonths).key("amortMonths").number(s.amortMonths);
      w.key("basis").text(std::string(1, s.basis)).endObject();
    }
    w.endArray();
  }
  // Only the rows depend on this setting; totals, disclosure and stream are the same in a summary.
  if (settings.withSchedule) scheduleOf(w, f);
  w.endObject();
  // The stream ends at the closing brace, so the document's line end is added by hand.
  out += '\n';
  return out;
}

}  // namespace kv::documents
