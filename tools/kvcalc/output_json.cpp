#include "decimal_text.hpp"
#include "output.hpp"

#include <nlohmann/json.hpp>

namespace kv::kvcalc {

namespace {

using Json = nlohmann::ordered_json;

// Amounts go out as exact decimal strings: a JSON number would be read back as binary floating point.
Json money(std::int64_t cents) { return formatMoney(cents); }
Json rate(std::int64_t units) { return formatRate(units); }

// A loan file's text fields may hold any bytes; they go out as the report prints them.
std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c < ' ' || c > '~') c = '?';
  return out;
}

std::string basisName(char basis) { return basis == ' ' ? "none" : std::string(1, basis); }

Json inputsOf(const LoanInput& in) {
  Json j;
  if (in.source == Source::LoanFile) j["loan"] = in.loanFile;
  j["term"] = in.term;
  j["balloon"] = in.balloon;
  j["rate"] = rate(in.rate);
  j["amount"] = money(in.amount);
  j["payment"] = money(in.payment);
  j["type"] = typeNamesOf(in.boxes);
  j["description"] = Json::array();
  for (const std::string& d : in.description) j["description"].push_back(shown(d));
  if (in.boxes[loan::box::kStepRate - 1] || in.boxes[loan::box::kBuydown - 1]) {
    Json steps = Json::array();
    for (const StepInput& s : in.steps) {
      if (s.rate == 0) break;
      steps.push_back({{"rate", rate(s.rate)},
                       {"rateMonths", s.rateMonths},
                       {"amortMonths", s.amortMonths},
                       {"basis", std::string(1, s.basis)}});
    }
    j["steps"] = steps;
  }
  if (in.boxes[loan::box::kAdjustable - 1]) {
    const AdjustableInput& a = in.adjustable;
    j["adjustable"] = {{"indexUsed", shown(a.indexUsed)},
                       {"indexDate", a.indexDate},
                       {"index", rate(a.index)},
                       {"margin", rate(a.margin)},
                       {"rateIncreaseCap", rate(a.increaseCap)},
                       {"maxRate", rate(a.maxRate)},
                       {"rateDecreaseCap", rate(a.decreaseCap)},
                       {"minRate", rate(a.minRate)},
                       {"firstRateChange", a.firstRateChange},
                       {"rateChangeFrequency", a.rateFrequency},
                       {"firstPaymentChange", a.firstPaymentChange},
                       {"paymentChangeFrequency", a.paymentFrequency},
                       {"maxPaymentChange", rate(a.maxPaymentChange)},
                       {"maxBalance", a.maxBalance},
                       {"projectedRate", rate(a.projectedRate)}};
  }
  if (in.boxes[loan::box::kEqual - 1]) {
    j["equal"] = {{"qualifyingRate", rate(in.equal.qualifyingRate)}, {"paymentChange", in.equal.paymentChange}};
  }
  Json rates = Json::array();
  for (const InsuranceRow& row : in.insurance.rows)
    rates.push_back({{"rate", formatDecimal(row.rate, 4)}, {"months", row.months}});
  j["insurance"] = {{"basis", basisName(in.insurance.basis)}, {"rates", rates}};
  if (!in.extras.empty()) {
    Json extras = Json::array();
    for (const ExtraInput& e : in.extras)
      extras.push_back(
          {{"amount", money(e.amount)}, {"firstPeriod", e.first}, {"lastPeriod", e.last}, {"every", e.every}});
    j["extra"] = extras;
  }
  if (in.apr.asked) {
    j["apr"] = {{"loanDate", in.apr.loanDate},
                {"firstPayment", in.apr.firstPayment},
                {"prepaidFinanceCharge", money(in.apr.prepaidFinanceCharge)}};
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

std::string jsonOutput(const LoanSheet& loan, const LoanResult& result, const LoanFigures& f, bool withSchedule) {
  Json j;
  j["inputs"] = inputsOf(loan.input);
  // the adjustable-rate terms after the worksheet's defaults, as they went to the engine
  if (j["inputs"].contains("adjustable")) {
    j["inputs"]["adjustable"]["maxRate"] = rate(loan.terms.adjustable.maxRate.units());
    j["inputs"]["adjustable"]["projectedRate"] = rate(loan.terms.adjustable.projectedRate.units());
  }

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
  for (const InsuranceRate& row : f.insuranceRates)
    rates.push_back({{"rate", formatDecimal(row.rate, 4)}, {"months", row.months}});
  r["insurance"] = {{"basis", basisName(f.insuranceBasis)}, {"rates", rates}};
  if (loan.input.apr.asked) {
    r["annualPercentageRate"] = rate(f.annualPercentageRate);
    r["oddDays"] = result.oddDays.value_or(0);
  }
  j["results"] = r;
  if (f.hasExtras) {
    const WithoutExtra& w = f.withoutExtra;
    j["withoutExtra"] = {{"finalPeriod", w.finalPeriod},
                         {"totalInterest", money(w.totalInterest)},
                         {"totalPaid", money(w.totalPaid)},
                         {"periodsSaved", w.finalPeriod - result.finalPeriod},
                         {"interestSaved", money(w.totalInterest - f.totalInterest)}};
  }
  j["warnings"] = result.warnings;
  j["disclosure"] = disclosureJson(f.disclosure);

  Json stream = Json::array();
  for (const StreamGroup& g : f.stream) stream.push_back({{"count", g.count}, {"amount", money(g.amount)}});
  j["stream"] = stream;
  if (!f.rateSteps.empty()) {
    Json steps = Json::array();
    for (const RateStep& s : f.rateSteps) {
      steps.push_back({{"rate", rate(s.rate)},
                       {"rateMonths", s.rateMonths},
                       {"amortMonths", s.amortMonths},
                       {"basis", std::string(1, s.basis)}});
    }
    j["rateSteps"] = steps;
  }
  if (!withSchedule) return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  Json schedule = Json::array();
  for (const ScheduleLine& l : f.schedule) {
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

}  // namespace kv::kvcalc
