/*
 * Turns a JSON request of loans and scenarios into columns of projected cash flows, and a pool's
 * columns back into a summary. Scenarios are read first, into runs that hold either rates or an
 * error. Each loan is then computed, scheduled once and projected under the usable runs, its rows
 * going to a pool or straight to the run's columns. A refused loan is listed by index and left out
 * of the totals, a refused scenario answers in its own slot, and an engine failure replaces the
 * whole answer. The columnar call reads its scenarios through the same functions, so a change to
 * them reaches both.
 */
#include "cashflows_json.hpp"

#include "loan_json.hpp"

#include "documents/cashflow_writer.hpp"
#include "loan/cashflow_terms.hpp"
#include "loan/decimal_text.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <optional>
#include <variant>

namespace kv::api {

namespace {

using namespace kv::loan;
using documents::cashFlowSummaryObject;
using Json = nlohmann::ordered_json;

// `option` names the member at fault and is written as null when the fault lies with the request
// as a whole.
Json requestError(const std::optional<std::string>& option, const std::string& message) {
  return Json{
      {"error", {{"kind", "request"}, {"option", option ? Json(*option) : Json(nullptr)}, {"message", message}}}};
}

Json termError(const loan::AssumptionError& e) { return Json{{"term", e.term}, {"message", e.message}}; }

// Messages can echo names and text from the request. The replace handler puts a substitute
// character where bytes are not valid UTF-8; with the default handler dump would throw there.
std::string dumped(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// the columns of a row set, camel case, each a JSON array of integers (cents; the period a number)
constexpr std::array<std::string_view, 11> kColumnNames{
    "period",  "scheduledPayment", "scheduledPrincipal", "interest", "prepaid", "defaulted", "loss", "recovery", "fee",
    "balance", "cashFlow"};

// Rows as columns of integers, written straight into text: a partition's loans give millions of figures.
class Columns {
 public:
  explicit Columns(bool withLoan) : withLoan_(withLoan) {}
  // The period goes to column 0 and figure c to column c + 1, so figuresOf() must give its figures
  // in the order of kColumnNames after "period". The names are attached only in json().
  void add(const std::vector<loan::CashFlowRow>& rows, std::size_t loanIndex) {
    for (const loan::CashFlowRow& r : rows) {
      if (withLoan_) put(loan_, static_cast<std::int64_t>(loanIndex));
      put(text_[0], r.period);
      const auto figures = loan::figuresOf(r);
      for (std::size_t c = 0; c < figures.size(); ++c) put(text_[c + 1], figures[c]);
    }
  }
  // Built by plain concatenation, which is enough because the names are fixed and the values are
  // digits, signs and commas: nothing needs escaping. One row of period 1 at loan level, for loan
  // 0, begins {"loan":[0],"period":[1],"scheduledPayment":[ and goes on in the order of
  // kColumnNames.
  std::string json() const {
    std::string out = "{";
    if (withLoan_) out += "\"loan\":[" + loan_ + "],";
    for (std::size_t c = 0; c < kColumnNames.size(); ++c) {
      out += (c == 0 ? "\"" : ",\"") + std::string(kColumnNames[c]) + "\":[" + text_[c] + "]";
    }
    return out + "}";
  }

 private:
  static void put(std::string& into, std::int64_t v) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits
    // and its error code need not be looked at.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
    // The comma goes before a value unless the column is still empty: 5 and then 7 give "5,7",
    // with nothing to trim at the end.
    if (!into.empty()) into += ',';
    into.append(digits.data(), end);
  }
  bool withLoan_;
  std::string loan_;
  std::array<std::string, 11> text_;
};

// A scenario's value: a string or an integer as its text, a list of them joined by commas.
std::optional<std::string> termText(const Json& v) {
  // A number with a fraction is refused and not turned into text, so a percent arrives exactly as
  // the caller wrote it: "6.5" passes, 6.5 does not.
  const auto scalar = [](const Json& s) -> std::optional<std::string> {
    if (s.is_string()) return s.get<std::string>();
    if (s.is_number_integer()) return s.dump();
    return std::nullopt;
  };
  if (!v.is_array()) return scalar(v);
  std::string text;
  for (const Json& item : v) {
    const auto one = scalar(item);
    // A comma inside an item would be taken for the separator: ["1,2", "3"] would join to "1,2,3"
    // and read as three values instead of two.
    if (!one || one->find(',') != std::string::npos) return std::nullopt;
    text += (text.empty() ? "" : ",") + *one;
  }
  // An empty list has no value to give, so it is refused here and does not pass as an empty text.
  if (v.empty()) return std::nullopt;
  return text;
}

}  // namespace

// Reads the terms in the order the object gives them and stops at the first refusal, so `error`
// names one term only. When it is set, the rates are not fit for use, and callers must test it
// before projecting.
ScenarioRun scenarioOf(const Json& s) {
  ScenarioRun run;
  if (!s.is_object()) {
    run.error = loan::AssumptionError{"scenario", "is not a JSON object of cpr, psa, cdr, severity, lag, fee, price"};
    return run;
  }
  for (const auto& [name, value] : s.items()) {
    const auto text = termText(value);
    if (!text) {
      run.error = loan::AssumptionError{
          name, "is not a string or an integer, or a list of them: give percents as strings (\"6.5\"), not numbers"};
      return run;
    }
    if (auto e = setScenarioTerm(name, *text, run.scenario)) {
      run.error = *e;
      return run;
    }
  }
  // The terms are accepted one by one above; making the rates from them can still refuse, and that
  // outcome becomes the run's error. An empty object also comes here, with the scenario's default
  // terms.
  run.error = loan::scenarioRates(run.scenario.scenario, kProjectionPeriods, run.rates);
  return run;
}

// A scenario that is refused keeps its place in the list with its error, so run s always belongs
// to element s of the array. Only text that is not a JSON array gives nothing.
std::optional<std::vector<ScenarioRun>> scenarioRunsOf(std::string_view scenariosJson) {
  Json scenarios;
  try {
    scenarios = Json::parse(scenariosJson);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  if (!scenarios.is_array()) return std::nullopt;
  std::vector<ScenarioRun> runs;
  for (const Json& s : scenarios) runs.push_back(scenarioOf(s));
  return runs;
}

std::string cashFlowsJson(std::string_view requestJson) {
  Json request;
  try {
    request = Json::parse(requestJson);
  } catch (const Json::exception& e) {
    return dumped(requestError(std::nullopt, std::string("the request is not JSON: ") + e.what()));
  }
  if (!request.is_object()) return dumped(requestError(std::nullopt, "the request is not a JSON object"));
  // An unknown member is refused and not ignored, so that a misspelt name is reported instead of
  // silently dropping what it was meant to set.
  for (const auto& [name, value] : request.items()) {
    if (name != "loans" && name != "scenarios" && name != "level") {
      return dumped(requestError(name, "is not loans, scenarios or level"));
    }
  }
  const auto loans = request.find("loans");
  if (loans == request.end() || !loans->is_array()) return dumped(requestError("loans", "must be an array of loans"));
  const auto scenarios = request.find("scenarios");
  // Unlike the loans, which may be an empty array, the scenarios need at least one entry.
  if (scenarios == request.end() || !scenarios->is_array() || scenarios->empty()) {
    return dumped(requestError("scenarios", "must be an array of at least one scenario"));
  }
  const std::string level = request.value("level", std::string("pool"));
  if (level != "pool" && level != "loan") return dumped(requestError("level", "must be pool or loan"));
  const bool perLoan = level == "loan";

  std::vector<ScenarioRun> runs;
  for (const Json& s : *scenarios) runs.push_back(scenarioOf(s));
  std::vector<std::vector<loan::CashFlowRow>> pools(runs.size());
  // At loan level these fill up loan by loan; at pool level they stay empty until the pools are
  // complete.
  std::vector<Columns> columns(runs.size(), Columns(perLoan));
  std::int64_t startBalance = 0, computed = 0;
  Json loanErrors = Json::array();
  for (std::size_t k = 0; k < loans->size(); ++k) {
    std::variant<ThreadLoan, Json> outcome = computeOnThread((*loans)[k]);
    if (const Json* error = std::get_if<Json>(&outcome)) {
      // Ends the call with the error alone, dropping the rows gathered so far.
      if ((*error)["error"]["kind"] == "engine") return dumped(*error);  // the installation's fault, not a loan's
      // The index is the loan's position in the request, so the caller can match the error to its
      // loan. The loan adds no rows, balance or count.
      loanErrors.push_back(Json{{"index", k}, {"error", (*error)["error"]}});
      continue;
    }
    const ThreadLoan& loan = std::get<ThreadLoan>(outcome);
    // A loan can compute and still have terms that cash flows cannot be projected for. It is
    // turned away before its schedule is read and reported like a loan that failed to compute.
    if (const std::optional<InputError> refused = cashFlowRefusal(*loan.terms)) {
      loanErrors.push_back(
          Json{{"index", k}, {"error", {{"kind", "loan"}, {"option", refused->where}, {"message", refused->what}}}});
      continue;
    }
    // the schedule read once, projected under every scenario
    const std::vector<loan::ScheduledPeriod> schedule = scheduleOf(loan.result);
    const std::int64_t amount = loan.terms->loanAmount.units();
    for (std::size_t s = 0; s < runs.size(); ++s) {
      if (runs[s].error) continue;
      const std::vector<loan::CashFlowRow> rows = loan::projectCashFlows(schedule, amount, runs[s].rates);
      // `k` is the position in the request, not a running count: when the second of three loans is
      // refused, the rows carry 0 and 2.
      if (perLoan) columns[s].add(rows, k);
      else loan::addToPool(pools[s], rows);
    }
    startBalance += loan.terms->loanAmount.units();
    ++computed;
  }
  std::string out = "{\"scenarios\":[";
  // The answer keeps one element per scenario in request order, an error object standing in the
  // place of a refused one.
  for (std::size_t s = 0; s < runs.size(); ++s) {
    if (s > 0) out += ',';
    if (runs[s].error) {
      out += dumped(Json{{"error", termError(*runs[s].error)}});
      continue;
    }
    if (!perLoan) columns[s].add(pools[s], 0);
    out += "{\"startBalance\":" + std::to_string(startBalance) + ",\"loans\":" + std::to_string(computed) +
           ",\"columns\":" + columns[s].json() + "}";
  }
  return out + "],\"loanErrors\":" + dumped(loanErrors) + "}";
}

// Works the other way round from cashFlowsJson(): the columns are checked one after another and
// laid back into rows, then summed up. The first fault found is the answer.
std::string cashFlowSummaryJson(std::string_view requestJson) {
  Json request;
  try {
    request = Json::parse(requestJson);
  } catch (const Json::exception& e) {
    return dumped(requestError(std::nullopt, std::string("the request is not JSON: ") + e.what()));
  }
  if (!request.is_object() || !request.contains("columns") || !request["columns"].is_object()) {
    return dumped(requestError("columns", "must be an object of the pool's columns"));
  }
  const Json& c = request["columns"];
  std::vector<loan::CashFlowRow> rows;
  for (std::size_t k = 0; k < kColumnNames.size(); ++k) {
    const std::string name(kColumnNames[k]);
    if (!c.contains(name) || !c[name].is_array()) return dumped(requestError(name, "is missing: an array of integers"));
    const Json& column = c[name];
    // "period" comes first in kColumnNames, and its length sets the number of rows. The columns
    // after it must match that length, which keeps the row index within bounds.
    if (k == 0) rows.resize(column.size());
    if (column.size() != rows.size()) return dumped(requestError(name, "is not as long as period"));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!column[r].is_number_integer()) return dumped(requestError(name, "holds a value that is not an integer"));
      const std::int64_t v = column[r].get<std::int64_t>();
      loan::CashFlowRow& row = rows[r];
      // Indexed like kColumnNames, so both must change together. Slot 0 is null because the period
      // is an int and is stored separately; the branch on k keeps that slot from being
      // dereferenced.
      std::int64_t* fields[] = {nullptr,       &row.scheduledPayment, &row.scheduledPrincipal,
                                &row.interest, &row.prepaid,          &row.defaulted,
                                &row.loss,     &row.recovery,         &row.fee,
                                &row.balance,  &row.cashFlow};
      // Capped before narrowing to int, so that a huge value cannot turn into a plausible period:
      // 4294967297 would otherwise become 1 and pass as the first row.
      if (k == 0) row.period = static_cast<int>(std::min<std::int64_t>(v, 1 << 30));
      else *fields[k] = v;
    }
  }
  // Row r must hold period r + 1, which rules out gaps, repeats and rows out of order: 1, 2, 4
  // fails at the third row.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].period != static_cast<int>(r + 1)) return dumped(requestError("period", "must run 1, 2, 3, ..."));
  }
  CashFlowScenario scenario;
  // A missing or null price leaves the scenario's default. A given one goes through
  // setScenarioTerm(), so it meets the same checks as a price inside a scenario.
  if (request.contains("price") && !request["price"].is_null()) {
    const auto text = termText(request["price"]);
    if (!text) return dumped(requestError("price", "is not a string or an integer"));
    if (auto e = setScenarioTerm("price", *text, scenario)) return dumped(requestError("price", e->message));
  }
  const CashFlowSummary summary = summaryOf(rows, loan::startBalanceOf(rows), scenario.price);
  return dumped(cashFlowSummaryObject(summary));
}

}  // namespace kv::api
