// The JSON document of one computed loan: kvcalc --format json and the API's korvald_compute, the same bytes
// because the same code.
#include "documents/json_writer.hpp"

#include "loan/calculation_types.hpp"
#include "loan/decimal_text.hpp"
#include "loan/escrow.hpp"
#include "loan/given_loan.hpp"
#include "loan/insurance_end.hpp"

#include <nlohmann/json.hpp>

namespace kv::documents {

namespace {

using Json = nlohmann::ordered_json;
using loan::formatDecimal;
using loan::formatRate;

// Amounts go out as exact decimal strings: a JSON number would be read back as binary floating point.
Json money(std::int64_t cents) { return loan::formatMoney(cents); }
Json rate(std::int64_t units) { return loan::formatRate(units); }

// A loan file's text fields may hold any bytes; they go out as the report prints them.
std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c < ' ' || c > '~') c = '?';
  return out;
}

std::string basisName(char basis) { return basis == ' ' ? "none" : std::string(1, basis); }

// A date not given goes out empty, as it was given.
std::string givenDate(const std::string& mmddyy) { return mmddyy == "000000" ? std::string() : mmddyy; }

Json inputsOf(const loan::LoanTerms& in, const JsonSettings& settings) {
  const auto ticked = [&](int box) { return in.types.ticked(box); };
  Json j;
  if (!settings.loanFile.empty()) j["loan"] = settings.loanFile;
  j["term"] = in.termMonths.units();
  j["balloon"] = in.balloonMonths.units();
  j["rate"] = rate(in.noteRate.units());
  j["amount"] = money(in.loanAmount.units());
  j["payment"] = money(in.payment.units());
  j["type"] = loan::typeNamesOf(in.types);
  j["description"] = Json::array();
  for (const std::string& d : in.description) j["description"].push_back(shown(d));
  if (ticked(loan::box::kStepRate) || ticked(loan::box::kBuydown)) {
    Json steps = Json::array();
    for (const loan::StepRow& s : in.steps) {
      if (s.rate.isZero()) break;
      steps.push_back({{"rate", rate(s.rate.units())},
                       {"rateMonths", s.rateMonths.units()},
                       {"amortMonths", s.amortMonths.units()},
                       {"basis", std::string(1, s.basis)}});
    }
    j["steps"] = steps;
  }
  if (ticked(loan::box::kAdjustable)) {
    const loan::AdjustableTerms& a = in.adjustable;
    j["adjustable"] = {{"indexUsed", shown(a.indexUsed)},
                       {"indexDate", a.indexDate},
                       {"index", rate(a.index.units())},
                       {"margin", rate(a.margin.units())},
                       {"rateIncreaseCap", rate(a.increaseCap.units())},
                       {"maxRate", rate(a.maxRate.units())},
                       {"rateDecreaseCap", rate(a.decreaseCap.units())},
                       {"minRate", rate(a.minRate.units())},
                       {"firstRateChange", a.firstRateChange.units()},
                       {"rateChangeFrequency", a.rateFrequency.units()},
                       {"firstPaymentChange", a.firstPaymentChange.units()},
                       {"paymentChangeFrequency", a.paymentFrequency.units()},
                       {"maxPaymentChange", rate(a.maxPaymentChange.units())},
                       {"maxBalance", a.maxBalance.units()},
                       {"projectedRate", rate(a.projectedRate.units())}};
  }
  if (ticked(loan::box::kEqual)) {
    j["equal"] = {{"qualifyingRate", rate(in.equal.qualifyingRate.units())},
                  {"paymentChange", in.equal.paymentChange.units()}};
  }
  const loan::Insurance insurance = in.insurance.value_or(loan::Insurance{});
  Json rates = Json::array();
  for (const loan::InsuranceRow& row : insurance.rows)
    rates.push_back({{"rate", formatDecimal(row.rate.units(), 4)}, {"months", row.months.units()}});
  j["insurance"] = {{"basis", basisName(insurance.basis)}, {"rates", rates}};
  if (!in.extras.empty()) {
    Json extras = Json::array();
    for (const loan::ExtraPayment& e : in.extras)
      extras.push_back(
          {{"amount", money(e.amount.units())}, {"firstPeriod", e.first}, {"lastPeriod", e.last}, {"every", e.every}});
    j["extra"] = extras;
  }
  if (in.cappedRates) {
    const loan::CappedRates& c = *in.cappedRates;
    Json path = Json::array();
    for (const loan::IndexValue& v : c.indexPath)
      path.push_back((v.date ? loan::sixDigitDate(*v.date) : std::to_string(v.period)) + ":" +
                     formatRate(v.index.units()));
    j["caps"] = formatRate(c.firstCap.units()) + "/" + formatRate(c.periodicCap.units()) + "/" +
                formatRate(c.lifetimeCap.units());
    j["fixed-months"] = c.fixedMonths;
    j["change-months"] = c.changeMonths;
    j["floor"] = rate(c.floor.units());
    j["rate-rounding"] = c.rounding == loan::RateRounding::Up     ? "up"
                         : c.rounding == loan::RateRounding::Down ? "down"
                                                                  : "nearest";
    j["interest-only-months"] = c.interestOnlyMonths;
    j["index-at"] = path;
  }
  if (in.property) {
    j["property-value"] = money(in.property->value.units());
    j["insurance-end"] = in.property->endAtRequest ? 80 : 78;
  }
  if (in.escrow.any()) {
    j["property-taxes"] = money(in.escrow.propertyTaxes.units());
    j["homeowners-insurance"] = money(in.escrow.homeownersInsurance.units());
    j["association-dues"] = money(in.escrow.associationDues.units());
  }
  if (in.aprAsked) {
    j["apr"] = {{"loanDate", givenDate(in.dates.loanDate)},
                {"firstPayment", givenDate(in.dates.firstPaymentDate)},
                {"prepaidFinanceCharge", money(in.dates.prepaidFinanceCharge)}};
  }
  return j;
}

Json disclosureJson(const loan::Disclosure& d) {
  Json j;
  j["annualPercentageRate"] = d.annualPercentageRate ? rate(*d.annualPercentageRate) : Json();
  j["financeCharge"] = money(d.financeCharge);
  j["amountFinanced"] = money(d.amountFinanced);
  j["totalOfPayments"] = money(d.totalOfPayments);
  Json schedule = Json::array();
  for (const loan::ScheduleLine& s : d.schedule) {
    schedule.push_back({{"count", s.count},
                        {"payment", money(s.payment)},
                        {"firstPeriod", s.firstPeriod},
                        {"firstDate", s.firstDue ? Json(loan::isoDate(*s.firstDue)) : Json()}});
  }
  j["schedule"] = schedule;
  j["totalInsurance"] = money(d.totalInsurance);
  j["finalPeriod"] = d.finalPeriod;
  j["payoffDate"] = d.payoffDate ? Json(loan::isoDate(*d.payoffDate)) : Json();
  return j;
}

Json estimateJson(const loan::LoanEstimate& e) {
  Json j;
  Json columns = Json::array();
  for (const loan::PaymentColumn& c : e.projected) {
    columns.push_back({{"firstYear", c.firstYear},
                       {"lastYear", c.lastYear},
                       {"principalAndInterest", {{"min", money(c.lowPayment)}, {"max", money(c.highPayment)}}},
                       {"interestOnly", c.interestOnly},
                       {"mortgageInsurance", money(c.insurance)},
                       {"escrow", money(c.escrow)},
                       {"total", {{"min", money(c.lowTotal)}, {"max", money(c.highTotal)}}}});
    // only a balloon's column says so: the other columns are written as they always were
    if (c.balloon) columns.back()["balloon"] = true;
  }
  j["projectedPayments"] = columns;
  j["monthlyEscrow"] = money(e.escrow.escrow);
  j["monthlyAssociationDues"] = money(e.escrow.dues);
  j["taxesInsuranceAndAssessments"] = money(e.escrow.taxesInsuranceAndAssessments());
  if (e.rates) {
    const loan::RateTable& r = *e.rates;
    j["adjustableInterestRate"] = {{"index", r.indexPath ? Json("index path") : rate(r.index.units())},
                                   {"margin", rate(r.margin.units())},
                                   {"initialRate", rate(r.initialRate.units())},
                                   {"minimumRate", rate(r.minimumRate.units())},
                                   {"maximumRate", rate(r.maximumRate.units())},
                                   {"firstChangeMonth", r.firstChangeMonth},
                                   {"subsequentChangeMonths", r.laterChangeMonths},
                                   {"firstChangeLimit", rate(r.firstCap.units())},
                                   {"subsequentChangeLimit", rate(r.periodicCap.units())},
                                   {"lifetimeLimit", rate(r.lifetimeCap.units())}};
  }
  if (e.payments) {
    const loan::PaymentTable& p = *e.payments;
    j["adjustablePayment"] = {{"interestOnlyMonths", p.interestOnlyMonths},
                              {"stepPayments", p.steps},
                              {"firstChangeMonth", p.firstChangeMonth},
                              {"maximumPayment", money(p.highestPayment)},
                              {"maximumPaymentFrom", p.highestFrom}};
  }
  j["inFiveYears"] = {{"paid", money(e.inFiveYears.paid)}, {"principal", money(e.inFiveYears.principal)}};
  j["loanCosts"] = money(e.loanCosts);
  j["totalInterestPercentage"] = rate(e.totalInterestPercent);
  j["annualPercentageRate"] = e.annualPercentageRate ? rate(*e.annualPercentageRate) : Json();
  return j;
}

// Today's terms beside the engine's results: the rate path, the insurance's end, the escrow.
void todaysResults(Json& r, const loan::LoanTerms& t, const loan::Results& f) {
  if (t.cappedRates) {
    Json path = Json::array();
    for (const loan::RatePeriod& p : f.cappedRatePath)
      path.push_back({{"rate", rate(p.rate.units())}, {"firstPeriod", p.firstPeriod}, {"months", p.months}});
    r["ratePath"] = path;
  }
  if (t.property && f.insuranceEnd) {
    const loan::InsuranceEnd& end = *f.insuranceEnd;
    r["propertyValue"] = money(t.property->value.units());
    r["loanToValue"] = rate(loan::loanToValue(t.loanAmount, t.property->value).value_or(0));
    Json e = {{"lastPeriod", end.lastPeriod},
              {"percent", end.percent},
              {"reason", end.reason == loan::InsuranceEndReason::Midpoint ? "midpoint" : "balance"}};
    if (end.lastPeriod >= 1 && static_cast<std::size_t>(end.lastPeriod) <= f.schedule.size()) {
      const auto& due = f.schedule[static_cast<std::size_t>(end.lastPeriod - 1)].due;
      e["date"] = due ? Json(loan::isoDate(*due)) : Json();
    }
    r["insuranceEnd"] = e;
  }
  if (t.escrow.any()) {
    const loan::MonthlyEscrow m = loan::monthlyEscrowOf(t.escrow);
    const std::int64_t payment = f.schedule.empty() ? 0 : f.schedule.front().payment;
    const std::int64_t premium = f.schedule.empty() ? 0 : f.schedule.front().insurance;
    r["escrow"] = {{"monthlyEscrow", money(m.escrow)},
                   {"monthlyAssociationDues", money(m.dues)},
                   {"totalMonthlyPayment", money(loan::totalMonthlyPayment(payment, premium, m))},
                   {"inFinanceCharge", false}};
  }
}

}  // namespace

std::string loanJson(const loan::LoanTerms& terms, const loan::Results& f, const JsonSettings& settings) {
  const loan::Results& result = f;
  Json j;
  j["inputs"] = inputsOf(terms, settings);
  // the adjustable-rate terms are those after the worksheet's defaults, as they went to the engine

  Json r;
  r["loanTypeName"] = f.loanTypeName;
  r["loanType"] = std::string(1, f.loanType);
  r["adjustableFlag"] = std::string(1, f.adjustableFlag);
  r["payment"] = money(f.payment);
  if (result.enteredPayment != 0) {
    r["calculatedPayment"] = money(result.calculatedPayment);
    r["enteredPaymentUsed"] = result.enteredPaymentUsed;
  }
  r["termMonths"] = f.termMonths;
  r["balloonMonths"] = f.balloonMonths;
  r["finalPeriod"] = result.finalPeriod;
  r["totalPrincipal"] = money(f.totalPrincipal);
  r["totalInterest"] = money(f.totalInterest);
  r["totalPaid"] = money(f.totalPaid);
  r["totalInsurance"] = money(f.totalInsurance);
  r["highestBalance"] = money(f.highestBalance);
  r["subsidyTotal"] = money(f.subsidyTotal);
  if (f.hasExtras) r["totalExtra"] = money(f.totalExtra);
  // the premium the schedule's insurance figures are of, as the engine used it
  Json rates = Json::array();
  for (const loan::InsuranceRate& row : f.insuranceRates)
    rates.push_back({{"rate", formatDecimal(row.rate, 4)}, {"months", row.months}});
  r["insurance"] = {{"basis", basisName(f.insuranceBasis)}, {"rates", rates}};
  if (terms.aprAsked) {
    r["annualPercentageRate"] = rate(f.annualPercentageRate);
    r["oddDays"] = result.oddDays.value_or(0);
  }
  todaysResults(r, terms, f);
  j["results"] = r;
  if (f.estimate) j["loanEstimate"] = estimateJson(*f.estimate);
  if (f.hasExtras) {
    const loan::WithoutExtra& w = f.withoutExtra;
    j["withoutExtra"] = {{"finalPeriod", w.finalPeriod},
                         {"totalInterest", money(w.totalInterest)},
                         {"totalPaid", money(w.totalPaid)},
                         {"periodsSaved", w.finalPeriod - result.finalPeriod},
                         {"interestSaved", money(w.totalInterest - f.totalInterest)}};
  }
  j["warnings"] = result.warnings;
  j["disclosure"] = disclosureJson(f.disclosure);

  Json stream = Json::array();
  for (const loan::StreamGroup& g : f.stream) stream.push_back({{"count", g.count}, {"amount", money(g.amount)}});
  j["stream"] = stream;
  if (!f.rateSteps.empty()) {
    Json steps = Json::array();
    for (const loan::RateStep& s : f.rateSteps) {
      steps.push_back({{"rate", rate(s.rate)},
                       {"rateMonths", s.rateMonths},
                       {"amortMonths", s.amortMonths},
                       {"basis", std::string(1, s.basis)}});
    }
    j["rateSteps"] = steps;
  }
  if (!settings.withSchedule) return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  Json schedule = Json::array();
  for (const loan::ScheduleRow& l : f.schedule) {
    schedule.push_back({{"period", l.period},
                        {"principal", money(l.principal)},
                        {"interest", money(l.interest)},
                        {"insurance", money(l.insurance)},
                        {"payment", money(l.payment)},
                        {"balance", money(l.balance)}});
    if (f.hasExtras) schedule.back()["extra"] = money(l.extra);
    if (l.due) schedule.back()["date"] = loan::isoDate(*l.due);
  }
  j["schedule"] = schedule;
  // a file name given on the command line may hold bytes that are not UTF-8
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace kv::documents
