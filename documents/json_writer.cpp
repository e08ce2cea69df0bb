// The JSON document of one computed loan: kvcalc --format json and the API's korvald_compute, the same bytes
// because the same code.
#include "documents/json_writer.hpp"

#include "loan/calculation_types.hpp"
#include "loan/decimal_text.hpp"
#include "loan/given_loan.hpp"

#include <nlohmann/json.hpp>

namespace kv::documents {

namespace {

using Json = nlohmann::ordered_json;

// Amounts go out as exact decimal strings: a JSON number would be read back as binary floating point.
Json money(std::int64_t cents) { return loan::formatMoney(cents); }
Json rate(std::int64_t units) { return loan::formatRate(units); }
using loan::formatDecimal;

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
  j["results"] = r;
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
