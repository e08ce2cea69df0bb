#include "loan_json.hpp"

#include "json_loans.hpp"
#include "json_scan.hpp"

#include "batch_line.hpp"
#include "loan_file_reader.hpp"
#include "loan_run.hpp"
#include "loan_sheet.hpp"
#include "output.hpp"

#include "documents/json_writer.hpp"
#include "loader/module_loader.hpp"
#include "loan/message_length.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <variant>

namespace kv::api {

namespace {

using namespace kv::kvcalc;
using Json = nlohmann::ordered_json;

Json errorObject(std::string_view kind, const std::optional<std::string>& option, const std::string& message) {
  Json e;
  e["kind"] = kind;
  e["option"] = option ? Json(*option) : Json(nullptr);
  // a huge bad value is quoted in its message: cut as the batch cuts it
  e["message"] = loan::cutMessage(message);
  return Json{{"error", e}};
}

Json loanError(const InputError& e) { return errorObject("loan", e.where, e.what); }

std::string kindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_float:
      return "a number that is not an integer";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::string:
      return "a string";
    default:
      return "null";
  }
}

// The digits of an integer literal too large for the reader, as checkLoanText hands it on.
std::optional<std::string> largeInteger(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& text = v.get_ref<const std::string&>();
  if (text.empty() || text.front() != kLargeIntegerMark) return std::nullopt;
  return text.substr(1);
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
    if (const auto digits = largeInteger(s)) return digits;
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
  // a flag is true or false, or a string as a batch file's cell: 1 is a number, not a yes
  if (option.arity == Arity::Flag && (!v.is_string() || largeInteger(v))) return wrong(largeInteger(v) ? Json(1) : v);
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
  if (const auto text = scalar(v)) return loan::addTextValue(option, *text, values);
  return wrong(v);
}

// A name that cannot be an option's: it stands for an object in which a name came twice.
constexpr const char* kTwice = "\x01twice";

// nlohmann keeps the last of two equal names; a loan's option given twice is refused as on the command line.
class DuplicateNames {
 public:
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open_.emplace_back();
        break;
      case Json::parse_event_t::key:
        if (Open& o = open_.back(); !o.seen.insert(parsed.get<std::string>()).second && !o.twice) {
          o.twice = parsed.get<std::string>();
        }
        break;
      case Json::parse_event_t::object_end:
        if (open_.back().twice) parsed = Json{{kTwice, *open_.back().twice}};
        open_.pop_back();
        break;
      default:
        break;
    }
    return true;
  }

 private:
  struct Open {
    std::set<std::string> seen;
    std::optional<std::string> twice;
  };
  std::vector<Open> open_;
};

// The parser's place and reason (or a number too large for any type), without its exception's own tag
// "[json.exception.parse_error.101] ".
std::string notJsonMessage(const std::string& what) {
  const std::size_t tag = what.starts_with('[') ? what.find("] ") : std::string::npos;
  return "the loan is not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
}

// The text as JSON, or nothing and `notJson` saying where it stops being JSON.
std::optional<Json> parsed(std::string_view text, std::string& notJson) {
  DuplicateNames names;
  try {
    return Json::parse(text,
                       [&](int depth, Json::parse_event_t event, Json& value) { return names(depth, event, value); });
  } catch (const Json::exception& e) {
    notJson = notJsonMessage(e.what());
    return std::nullopt;
  }
}

// One loan's text as its JSON value, or nothing and the loan's error object. The text is checked before it is
// read, so that text that is no character is this loan's error, not the call's, and nothing is built for it
// that grows without bound; a loan that is no object is refused without being built at all.
std::optional<Json> readLoanText(std::string_view text, Json& error) {
  if (const std::optional<std::string_view> kind = valueKindOf(text)) {
    const std::optional<std::string> reason = notJsonReason(text);
    error = errorObject(
        "loan", std::nullopt,
        reason ? notJsonMessage(*reason) : "the loan is " + std::string(*kind) + ", not a JSON object of loan options");
    return std::nullopt;
  }
  std::string rewritten;
  if (const std::optional<TextFault> fault = checkLoanText(text, rewritten)) {
    error = errorObject("loan", fault->option, fault->message);
    return std::nullopt;
  }
  std::string notJson;
  std::optional<Json> loan = parsed(rewritten.empty() ? text : std::string_view(rewritten), notJson);
  if (!loan) error = errorObject("loan", std::nullopt, notJson);
  return loan;
}

std::optional<InputError> optionValues(const Json& loan, OptionValues& values, std::string& notLoan) {
  if (!loan.is_object()) {
    notLoan = "the loan is " +
              (loan.is_string()   ? std::string("a string")
               : loan.is_number() ? "a number"
                                  : kindName(loan)) +
              ", not a JSON object of loan options";
    return std::nullopt;
  }
  if (const auto twice = loan.find(kTwice); twice != loan.end() && twice->is_string()) {
    return InputError{"--" + twice->get<std::string>(), "given twice"};
  }
  for (const auto& [name, value] : loan.items()) {
    const LoanOption* option = findLoanOption(name);
    if (option == nullptr) return InputError{"--" + name, "not a loan option"};
    if (auto e = addValue(*option, value, values)) return e;
  }
  return std::nullopt;
}

// What a thread keeps from one loan to the next, as a batch's worker does: the engine loaded once (a failed load
// is tried again), and one loan whose record is cleared for every loan.
struct ThreadState {
  std::optional<EngineModules> modules;
  LoanSheet loan;
};

ThreadState& threadState() {
  thread_local ThreadState state;
  return state;
}

// The loan computed on the thread's sheet as kvcalc computes one: its result, or the error object. `names` is how
// a loan file is named: a path, as on the command line, or a batch file's name in the current directory.
std::variant<loan::Results, Json> run(const Json& loanValue, ThreadState& state, LoanFileNames names) {
  OptionValues values;
  std::string notLoan;
  if (auto e = optionValues(loanValue, values, notLoan)) return loanError(*e);
  if (!notLoan.empty()) return errorObject("loan", std::nullopt, notLoan);
  Checked<loan::GivenLoan> input = parseLoanInput(values, names);
  if (!input) return loanError(input.error());
  LoanSheet& loan = state.loan;
  loan.record = loan::LoanRecord{};
  loan.input = std::move(input.value());
  if (auto e = checkLoan(loan)) return loanError(*e);
  if (!state.modules) {
    std::string loadError;
    state.modules = EngineModules::load(loadError, libraryModuleDirs());
    if (!state.modules) return errorObject("engine", std::nullopt, loadError);
  }
  try {
    Checked<loan::Results> result = kvcalc::computeLoan(loan, *state.modules);
    if (!result) return loanError(result.error());
    return std::move(result.value());
  } catch (const ModuleError& e) {
    return errorObject("engine", std::nullopt, e.what());
  }
}

// The batch line's figures, with the total paid beside the interest; a loan file is named as in a batch file.
Json summaryOf(const Json& loanValue, ThreadState& state) {
  std::variant<loan::Results, Json> outcome = run(loanValue, state, LoanFileNames::NameOnly);
  if (const Json* error = std::get_if<Json>(&outcome)) return *error;
  const BatchFigures f = batchFiguresOf(state.loan, std::get<loan::Results>(outcome));
  Json j;
  j["payment"] = formatMoney(f.payment);
  j["totalInterest"] = formatMoney(f.totalInterest);
  j["totalPaid"] = formatMoney(f.totalPaid);
  j["finalPeriod"] = f.finalPeriod;
  if (f.aprAsked) {
    j["annualPercentageRate"] = formatRate(f.annualPercentageRate);
    j["oddDays"] = f.oddDays;
  }
  j["warnings"] = f.warnings;
  return j;
}

std::string dumped(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json summaryOfText(std::string_view text, ThreadState& state) {
  Json error;
  const std::optional<Json> loan = readLoanText(text, error);
  return loan ? summaryOf(*loan, state) : error;
}

}  // namespace

std::variant<ThreadLoan, Json> computeOnThread(const Json& loan) {
  ThreadState& state = threadState();
  std::variant<loan::Results, Json> outcome = run(loan, state, LoanFileNames::NameOnly);
  if (Json* error = std::get_if<Json>(&outcome)) return std::move(*error);
  return ThreadLoan{&state.loan.terms(), std::move(std::get<loan::Results>(outcome))};
}

// KORVALD_MODULE_PATH, else beside this library: never the directory of whatever program loaded it.
std::vector<std::filesystem::path> libraryModuleDirs() {
  std::vector<std::filesystem::path> dirs;
  if (const char* p = std::getenv("KORVALD_MODULE_PATH"); p != nullptr && *p != '\0') dirs.emplace_back(p);
  dirs.push_back(loader::directoryOf(reinterpret_cast<const void*>(&libraryModuleDirs)));
  return dirs;
}

std::string computeLoanJson(std::string_view loanJson) {
  Json refused;
  const std::optional<Json> loan = readLoanText(loanJson, refused);
  if (!loan) return dumped(refused);
  ThreadState& state = threadState();
  std::variant<loan::Results, Json> outcome = run(*loan, state, LoanFileNames::AnyPath);
  if (const Json* error = std::get_if<Json>(&outcome)) return dumped(*error);
  // the one writer of the document kvcalc --format json prints
  return documents::loanJson(state.loan.terms(), std::get<loan::Results>(outcome),
                             documents::JsonSettings{state.loan.input.loanFile});
}

std::string summaryJson(std::string_view loansJson) {
  ThreadState& state = threadState();
  // an array is read a loan at a time, each loan's fault its own; the results are written as they come
  const std::optional<std::size_t> loans = forEachArrayElement(loansJson, {});
  if (!loans) {
    if (valueKindOf(loansJson) != "an array") return dumped(summaryOfText(loansJson, state));
    const std::optional<std::string> reason = notJsonReason(loansJson);
    return dumped(
        errorObject("loan", std::nullopt, notJsonMessage(reason.value_or("the loans' array cannot be told apart"))));
  }
  if (*loans > kMostLoansPerCall) {
    return dumped(errorObject("loan", std::nullopt,
                              "the array holds " + std::to_string(*loans) + " loans, more than the " +
                                  std::to_string(kMostLoansPerCall) + " one call takes: give them in several calls"));
  }
  std::string all = "[";
  forEachArrayElement(loansJson, [&](std::string_view loan) {
    if (all.size() > 1) all += ',';
    all += dumped(summaryOfText(loan, state));
  });
  all += ']';
  return all;
}

std::string loanFileJson(const std::filesystem::path& path) {
  const Checked<loan::LoanFileTerms> read = readLoanFile(path, path.string());
  if (!read) return dumped(loanError(read.error()));
  const loan::LoanTerms& loan = read.value().terms;
  // the fields as a user types them: blanks trimmed, bytes outside printable ASCII as the report shows them
  const auto text = [](std::string s) {
    for (char& c : s)
      if (c < ' ' || c > '~') c = '?';
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  const auto ticked = [&](int box) { return loan.types.ticked(box); };
  Json j;
  std::vector<std::string> description;
  for (const std::string& line : loan.description) description.push_back(text(line));
  while (!description.empty() && description.back().empty()) description.pop_back();
  if (!description.empty()) j["description"] = description;
  j["amount"] = formatMoney(loan.loanAmount.units());
  j["rate"] = formatRate(loan.noteRate.units());
  j["term"] = loan.termMonths.units();
  if (!loan.balloonMonths.isZero()) j["balloon"] = loan.balloonMonths.units();
  if (!loan.payment.isZero()) j["payment"] = formatMoney(loan.payment.units());
  j["type"] = loan::typeNamesOf(loan.types);
  // the terms the worksheet uses for the loan's type; it clears the others
  if (ticked(loan::box::kStepRate) || ticked(loan::box::kBuydown)) {
    std::size_t rows = loan.steps.size();
    while (rows > 0 && loan.steps[rows - 1].rate.isZero()) --rows;
    Json steps = Json::array();
    for (std::size_t k = 0; k < rows; ++k) {
      const loan::StepRow& s = loan.steps[k];
      steps.push_back(formatRate(s.rate.units()) + ':' + std::to_string(s.rateMonths.units()) + ':' +
                      std::to_string(s.amortMonths.units()) + ':' + std::string(1, s.basis));
    }
    j["step"] = steps;
  }
  if (ticked(loan::box::kAdjustable)) {
    const loan::AdjustableTerms& a = loan.adjustable;
    if (!text(a.indexUsed).empty()) j["index-used"] = text(a.indexUsed);
    j["index-date"] = a.indexDate;
    j["index"] = formatRate(a.index.units());
    j["margin"] = formatRate(a.margin.units());
    j["rate-increase-cap"] = formatRate(a.increaseCap.units());
    j["max-rate"] = formatRate(a.maxRate.units());
    j["rate-decrease-cap"] = formatRate(a.decreaseCap.units());
    j["min-rate"] = formatRate(a.minRate.units());
    j["first-rate-change"] = a.firstRateChange.units();
    j["rate-change-frequency"] = a.rateFrequency.units();
    j["first-payment-change"] = a.firstPaymentChange.units();
    j["payment-change-frequency"] = a.paymentFrequency.units();
    j["max-payment-change"] = formatRate(a.maxPaymentChange.units());
    j["max-balance"] = a.maxBalance.units();
    j["projected-rate"] = formatRate(a.projectedRate.units());
  }
  // a 2.00 file's dates and charge; its first payment date asks for the rate
  if (loan.dates.loanDate != "000000") j["loan-date"] = loan.dates.loanDate;
  if (loan.dates.firstPaymentDate != "000000") j["first-payment"] = loan.dates.firstPaymentDate;
  if (loan.dates.prepaidFinanceCharge != 0) j["prepaid-finance-charge"] = formatMoney(loan.dates.prepaidFinanceCharge);
  if (loan.aprAsked) j["apr"] = true;
  // a premium or EQUAL terms kvcalc saved with the loan
  const loan::Insurance insurance = loan.insurance.value_or(loan::Insurance{});
  if (insurance.basis != 'F' || !insurance.rows.empty()) {
    j["insurance"] = insurance.basis == ' ' ? std::string("none") : std::string(1, insurance.basis);
    Json rows = Json::array();
    for (const loan::InsuranceRow& row : insurance.rows)
      rows.push_back(formatDecimal(row.rate.units(), 4) + ':' + std::to_string(row.months.units()));
    if (!rows.empty()) j["insurance-rate"] = rows;
  }
  if (ticked(loan::box::kEqual) && read.value().holdsEqualTerms && !loan.equal.qualifyingRate.isZero()) {
    j["qualifying-rate"] = formatRate(loan.equal.qualifyingRate.units());
    j["payment-change"] = loan.equal.paymentChange.units();
  }
  // the file's extra payments in --extra's forms: AMOUNT@FIRST once, AMOUNT@FIRST-[LAST][/EVERY] repeated
  if (!loan.extras.empty()) {
    Json extras = Json::array();
    for (const loan::ExtraPayment& e : loan.extras) {
      std::string form = formatMoney(e.amount.units()) + '@' + std::to_string(e.first);
      if (e.every != 0 && e.last != e.first) {  // a row from FIRST to FIRST is the once form
        form += '-' + (e.last == 0 ? std::string() : std::to_string(e.last));
        if (e.every != 1) form += '/' + std::to_string(e.every);
      }
      extras.push_back(form);
    }
    j["extra"] = extras;
  }
  return j.dump(2) + "\n";
}

std::string versionText() { return formatDecimal(worksheet::kVersionHundredths, 2); }

}  // namespace kv::api

// The shared helpers of json_loans.hpp, over this file's own.
namespace kv::api {

Json errorJson(std::string_view kind, const std::optional<std::string>& option, const std::string& message) {
  return errorObject(kind, option, message);
}

std::optional<Json> parsedJson(std::string_view text, Json& error) {
  std::string notJson;
  std::optional<Json> j = parsed(text, notJson);
  if (!j) error = errorObject("loan", std::nullopt, notJson);
  return j;
}

std::optional<OptionValues> loanValuesOf(const Json& loan, Json& error) {
  OptionValues values;
  std::string notLoan;
  if (auto e = optionValues(loan, values, notLoan)) {
    error = loanError(*e);
    return std::nullopt;
  }
  if (!notLoan.empty()) {
    error = errorObject("loan", std::nullopt, notLoan);
    return std::nullopt;
  }
  return values;
}

EngineModules* threadEngine(Json& error) {
  ThreadState& state = threadState();
  if (!state.modules) {
    std::string loadError;
    state.modules = EngineModules::load(loadError, libraryModuleDirs());
    if (!state.modules) {
      error = errorObject("engine", std::nullopt, loadError);
      return nullptr;
    }
  }
  return &*state.modules;
}

std::string jsonText(const Json& j) { return dumped(j); }

}  // namespace kv::api
