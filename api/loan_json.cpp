#include "loan_json.hpp"

#include "batch_line.hpp"
#include "decimal_text.hpp"
#include "loan_figures.hpp"
#include "loan_file_reader.hpp"
#include "loan_input.hpp"
#include "loan_run.hpp"
#include "loan_sheet.hpp"
#include "output.hpp"

#include "loader/module_loader.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>

namespace kv::api {

namespace {

using namespace kv::kvcalc;
using Json = nlohmann::ordered_json;

std::string errorText(std::string_view kind, const std::optional<std::string>& option, const std::string& message) {
  Json e;
  e["kind"] = kind;
  e["option"] = option ? Json(*option) : Json(nullptr);
  e["message"] = message;
  // a value quoted in a message may hold bytes that are not UTF-8
  return Json{{"error", e}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string loanError(const InputError& e) { return errorText("loan", e.where, e.what); }

// KORVALD_MODULE_PATH, else beside this library: never the directory of whatever program loaded it.
std::vector<std::filesystem::path> libraryModuleDirs() {
  std::vector<std::filesystem::path> dirs;
  if (const char* p = std::getenv("KORVALD_MODULE_PATH"); p != nullptr && *p != '\0') dirs.emplace_back(p);
  dirs.push_back(loader::directoryOf(reinterpret_cast<const void*>(&libraryModuleDirs)));
  return dirs;
}

// Each thread loads the engine once and keeps it, as a batch's workers do; a failed load is tried again.
EngineModules* threadModules(std::string& error) {
  thread_local std::optional<EngineModules> modules;
  if (!modules) modules = EngineModules::load(error, libraryModuleDirs());
  return modules ? &*modules : nullptr;
}

std::string kindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_float:
      return "a number with a point";
    default:
      return "null";
  }
}

// A string is the batch file's cell of that column; an integer its digits; an array a repeated option's values
// one by one; true and false a flag; null nothing.
std::optional<InputError> addValue(const LoanOption& option, const Json& v, OptionValues& values) {
  const std::string name(option.name);
  const auto wrong = [&](const Json& what) {
    const std::string hint =
        what.is_number_float() ? ", which JSON readers take as binary floating point: give it as a string" : "";
    const std::string wanted = option.arity == Arity::Flag   ? "true, false or a string yes or no"
                               : option.arity == Arity::Many ? "a string, an integer or an array of them"
                                                             : "a string or an integer";
    return InputError{"--" + name, "is " + kindName(what) + hint + "; give " + wanted};
  };
  const auto scalar = [](const Json& s) -> std::optional<std::string> {
    if (s.is_string()) return s.get<std::string>();
    if (s.is_number_integer()) return s.dump();
    return std::nullopt;
  };
  if (v.is_null()) return std::nullopt;
  if (v.is_boolean()) {
    if (option.arity != Arity::Flag) return wrong(v);
    if (v.get<bool>()) values[name].emplace_back();
    return std::nullopt;
  }
  if (v.is_array()) {
    if (option.arity == Arity::Flag) return wrong(v);
    std::vector<std::string>& into = values[name];
    for (const Json& item : v) {
      const auto text = scalar(item);
      if (!text) return wrong(item);
      into.push_back(*text);
    }
    if (into.empty()) values.erase(name);
    return std::nullopt;
  }
  if (const auto text = scalar(v)) return addBatchCell(option, *text, values);
  return wrong(v);
}

// nlohmann keeps the last of two equal names; a loan's option given twice is refused as on the command line.
struct DuplicateName {
  std::set<std::string> seen;
  std::optional<std::string> twice;
  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    if (depth == 1 && event == Json::parse_event_t::key && parsed.is_string()) {
      if (!seen.insert(parsed.get<std::string>()).second && !twice) twice = parsed.get<std::string>();
    }
    return true;
  }
};

std::optional<InputError> optionValues(std::string_view text, OptionValues& values, std::string& notJson) {
  DuplicateName names;
  Json loan;
  try {
    loan = Json::parse(text,
                       [&](int depth, Json::parse_event_t event, Json& parsed) { return names(depth, event, parsed); });
  } catch (const Json::parse_error& e) {
    // the parser's place and reason, without its exception's own tag "[json.exception.parse_error.101] "
    const std::string what = e.what();
    const std::size_t tag = what.starts_with('[') ? what.find("] ") : std::string::npos;
    notJson = "the loan is not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
    return std::nullopt;
  }
  if (!loan.is_object()) {
    notJson = "the loan is " +
              (loan.is_string()   ? std::string("a string")
               : loan.is_number() ? "a number"
                                  : kindName(loan)) +
              ", not a JSON object of loan options";
    return std::nullopt;
  }
  if (names.twice) return InputError{"--" + *names.twice, "given twice"};
  for (const auto& [name, value] : loan.items()) {
    const LoanOption* option = findLoanOption(name);
    if (option == nullptr) return InputError{"--" + name, "not a loan option"};
    if (auto e = addValue(*option, value, values)) return e;
  }
  return std::nullopt;
}

}  // namespace

std::string computeLoanJson(std::string_view loanJson, Detail detail) {
  OptionValues values;
  std::string notJson;
  if (auto e = optionValues(loanJson, values, notJson)) return loanError(*e);
  if (!notJson.empty()) return errorText("loan", std::nullopt, notJson);
  const Checked<LoanInput> input = parseLoanInput(values, LoanFileNames::AnyPath);
  if (!input) return loanError(input.error());
  Checked<std::unique_ptr<LoanSheet>> sheet = buildLoanSheet(input.value(), std::string());
  if (!sheet) return loanError(sheet.error());
  std::string loadError;
  EngineModules* modules = threadModules(loadError);
  if (modules == nullptr) return errorText("engine", std::nullopt, loadError);
  LoanSheet& loan = *sheet.value();
  try {
    const Checked<LoanResult> result = kvcalc::computeLoan(loan, *modules);
    if (!result) return loanError(result.error());
    const LoanFigures figures = figuresOf(loan, result.value());
    return jsonOutput(loan, result.value(), figures, detail == Detail::Full);
  } catch (const ModuleError& e) {
    return errorText("engine", std::nullopt, e.what());
  }
}

std::string loanFileJson(const std::filesystem::path& path) {
  LoanInput loan;
  if (auto e = readLoanFile(path, path.string(), loan)) return loanError(*e);
  // the fields as a user types them: blanks trimmed, bytes outside printable ASCII as the report shows them
  const auto text = [](std::string s) {
    for (char& c : s)
      if (c < ' ' || c > '~') c = '?';
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  const auto ticked = [&](int box) { return loan.boxes[static_cast<std::size_t>(box - 1)]; };
  Json j;
  std::vector<std::string> description;
  for (const std::string& line : loan.description) description.push_back(text(line));
  while (!description.empty() && description.back().empty()) description.pop_back();
  if (!description.empty()) j["description"] = description;
  j["amount"] = formatMoney(loan.amount);
  j["rate"] = formatRate(loan.rate);
  j["term"] = loan.term;
  if (loan.balloon != 0) j["balloon"] = loan.balloon;
  if (loan.payment != 0) j["payment"] = formatMoney(loan.payment);
  j["type"] = typeNamesOf(loan.boxes);
  // the terms the worksheet uses for the loan's type; it clears the others
  if (ticked(worksheet::box::kStepRate) || ticked(worksheet::box::kBuydown)) {
    std::size_t rows = loan.steps.size();
    while (rows > 0 && loan.steps[rows - 1].rate == 0) --rows;
    Json steps = Json::array();
    for (std::size_t k = 0; k < rows; ++k) {
      const StepInput& s = loan.steps[k];
      steps.push_back(formatRate(s.rate) + ':' + std::to_string(s.rateMonths) + ':' + std::to_string(s.amortMonths) +
                      ':' + std::string(1, s.basis));
    }
    j["step"] = steps;
  }
  if (ticked(worksheet::box::kAdjustable)) {
    const AdjustableInput& a = loan.adjustable;
    if (!text(a.indexUsed).empty()) j["index-used"] = text(a.indexUsed);
    j["index-date"] = a.indexDate;
    j["index"] = formatRate(a.index);
    j["margin"] = formatRate(a.margin);
    j["rate-increase-cap"] = formatRate(a.increaseCap);
    j["max-rate"] = formatRate(a.maxRate);
    j["rate-decrease-cap"] = formatRate(a.decreaseCap);
    j["min-rate"] = formatRate(a.minRate);
    j["first-rate-change"] = a.firstRateChange;
    j["rate-change-frequency"] = a.rateFrequency;
    j["first-payment-change"] = a.firstPaymentChange;
    j["payment-change-frequency"] = a.paymentFrequency;
    j["max-payment-change"] = formatRate(a.maxPaymentChange);
    j["max-balance"] = a.maxBalance;
    j["projected-rate"] = formatRate(a.projectedRate);
  }
  return j.dump(2) + "\n";
}

std::string versionText() { return formatDecimal(worksheet::kVersionHundredths, 2); }

}  // namespace kv::api
