/*
 * Answers four questions about loans in JSON: a comparison, a refinancing, a solve for one term
 * and a summary by year. The calls share one path: the text is parsed, the thread's engine is
 * fetched, and a function given by the call reads the loan values, computes, and has the result
 * rendered as JSON text that is parsed and written out again. A refusal normally becomes the whole
 * answer, but in a comparison a refused loan keeps its slot beside the others. The single-loan
 * calls and the comparison check a loan's text before parsing it; the refinancing is parsed
 * directly.
 */
#include "decisions_json.hpp"

#include "decisions.hpp"
#include "json_loans.hpp"
#include "json_scan.hpp"
#include "loan/loan_run.hpp"

#include <optional>
#include <vector>

namespace kv::api {

namespace {

using namespace kv::kvcalc;

Json loanError(const InputError& e) { return errorJson("loan", e.where, e.what); }

// Parses what the decision writers rendered, so that the answer leaves through jsonText() like the
// errors do. The optional always holds a value, which is why callers dereference it untested; text
// that is not JSON throws.
std::optional<Json> answer(std::string_view text) { return Json::parse(text); }

// A loan object's values; a loan file is named as on kvcalc's command line.
std::optional<OptionValues> valuesAt(const Json& request, const char* name, Json& error) {
  // A loan given as null counts as not given. When nothing is returned, `error` holds the object
  // to answer with.
  const auto at = request.find(name);
  if (at == request.end() || at->is_null()) {
    error = errorJson("loan", std::nullopt, std::string("no \"") + name + "\" loan");
    return std::nullopt;
  }
  return loanValuesOf(*at, error);
}

// A loan's text checked as korvald_compute checks it before it is read (text that is no character, integers
// beyond any term, more values than a term takes), then read: its JSON, or nothing and its error object.
std::optional<Json> checkedLoan(std::string_view text, Json& error) {
  // checkLoanText() may leave a changed text in `rewritten`; when that is empty the original is
  // parsed. The buffer must outlive the parsing, as only a view of it is passed on.
  std::string rewritten;
  if (const std::optional<TextFault> fault = checkLoanText(text, rewritten)) {
    error = errorJson("loan", fault->option, fault->message);
    return std::nullopt;
  }
  return parsedJson(rewritten.empty() ? text : std::string_view(rewritten), error);
}

// The call's answer, or the error object; ModuleError is the engine's.
template <class Make>
std::string answered(const std::optional<Json>& request, const Json& error, Make make) {
  // The request's own fault is answered before the engine is fetched, so a malformed request gets
  // its message even where the engine cannot be loaded. `error` is used only when there is no
  // request.
  if (!request) return jsonText(error);
  Json engineError;
  EngineModules* modules = threadEngine(engineError);
  if (modules == nullptr) return jsonText(engineError);
  try {
    // `make` returns the finished answer, refusals included. Only a ModuleError is turned into an
    // answer here; other exceptions pass to the caller.
    return make(*request, *modules);
  } catch (const ModuleError& e) {
    return jsonText(errorJson("engine", std::nullopt, e.what()));
  }
}

// For requests whose text needs no loan check first. The parse error, if there is one, travels in
// `error` to the overload above.
template <class Make>
std::string answered(std::string_view text, Make make) {
  Json error;
  const std::optional<Json> request = parsedJson(text, error);
  return answered(request, error, make);
}

// The call on one loan, its text checked first.
template <class Make>
std::string answeredForLoan(std::string_view text, Make make) {
  Json error;
  const std::optional<Json> request = checkedLoan(text, error);
  return answered(request, error, make);
}

// A loan is called by its "loan" member when that is a string, otherwise by its place counted from
// 1. A refused loan reaches this as null, so at index 1 it is "loan 2".
std::string loanName(const Json& loan, std::size_t index) {
  if (loan.is_object()) {
    if (const auto file = loan.find("loan"); file != loan.end() && file->is_string()) return file->get<std::string>();
  }
  return "loan " + std::to_string(index + 1);
}

}  // namespace

std::string compareJson(std::string_view loansJson) {
  // the loans read one at a time, as korvald_compute_summary reads them: a loan whose text is refused is its own
  // slot's refusal; an array that cannot be split, or of too few or too many loans, is read whole for its message
  std::vector<std::optional<Json>> refused;
  Json split = Json::array();
  // The first pass only counts, with no function to call for the elements. The second pass, which
  // checks and parses each loan, runs only for two to four of them, so an oversized array is not
  // read loan by loan.
  const std::optional<std::size_t> count = forEachArrayElement(loansJson, {});
  const bool loanByLoan = count && *count >= 2 && *count <= 4 &&
                          forEachArrayElement(loansJson, [&](std::string_view one) {
                            // Each call adds one entry to both lists, which keeps them in step: a
                            // loan that was read has no refusal, a refused one leaves null in
                            // `split` and its error in `refused`.
                            Json error;
                            std::optional<Json> loan = checkedLoan(one, error);
                            split.push_back(loan ? std::move(*loan) : Json());
                            // `loan` still tests true after its value was moved out on the line
                            // before, since moving from the content does not empty the optional.
                            refused.push_back(loan ? std::nullopt : std::optional<Json>(std::move(error)));
                          }).has_value();
  Json notRead;
  const std::optional<Json> request = loanByLoan ? std::optional<Json>(std::move(split))
                                                 : parsedJson(loansJson, notRead);
  // `refused` is captured by reference, which holds because answered() runs the function before it
  // returns.
  return answered(request, notRead, [&refused](const Json& loans, EngineModules& modules) {
    // This check and the count check after it matter for the array that was parsed whole; one read
    // loan by loan has already met both.
    if (!loans.is_array()) return jsonText(errorJson("loan", std::nullopt, "the loans are not a JSON array"));
    if (loans.size() < 2 || loans.size() > 4) {
      return jsonText(
          errorJson("loan", std::nullopt, "a comparison takes two to four loans, not " + std::to_string(loans.size())));
    }
    std::vector<loan::ComparedLoan> slots;
    for (std::size_t k = 0; k < loans.size(); ++k) {
      // A refusal from the text check takes precedence, and the loan's values are then not read.
      // After a whole parse `refused` has no entry for the loan, hence the test of the index.
      Json error = k < refused.size() && refused[k] ? *refused[k] : Json();
      const std::optional<OptionValues> values = error.is_null() ? loanValuesOf(loans[k], error) : std::nullopt;
      if (!values) {
        // Both sources of refusal give the same shape of error object. Its option may be null,
        // which becomes an empty string because the slot holds text.
        const Json& e = error["error"];
        slots.push_back(loan::ComparedLoan{
            loanName(loans[k], k),
            loan::SlotError{e["option"].is_string() ? e["option"].get<std::string>() : "", e["message"]}});
        continue;
      }
      slots.push_back(comparedLoan(loanName(loans[k], k), *values, modules));
    }
    return jsonText(
        *answer(comparisonText(std::get<loan::Comparison>(loan::compareLoans(slots)), DecisionFormat::Json)));
  });
}

// The terms are read in a fixed order (existing, reached, new, costs) and the first fault is the
// answer, so a request with two faults reports the earlier of these.
std::string refinanceJson(std::string_view requestJson) {
  return answered(requestJson, [](const Json& request, EngineModules& modules) {
    if (!request.is_object()) return jsonText(errorJson("loan", std::nullopt, "the refinancing is not a JSON object"));
    // Unknown names are refused so that a misspelt optional term such as the costs is not mistaken
    // for one left out.
    for (const auto& [name, value] : request.items()) {
      if (name != "existing" && name != "reached" && name != "new" && name != "costs") {
        return jsonText(errorJson("loan", name, "not a term of a refinancing (existing, reached, new, costs)"));
      }
    }
    Json error;
    RefinanceRequest r;
    const std::optional<OptionValues> existing = valuesAt(request, "existing", error);
    if (!existing) return jsonText(error);
    r.existing = *existing;
    if (const auto reached = request.find("reached"); reached != request.end() && !reached->is_null()) {
      // The range is tested on the 64-bit value before it is narrowed to int. 0 and 999 pass, 1000
      // is refused; a missing or null term leaves the request's default.
      if (!reached->is_number_integer() || reached->get<std::int64_t>() < 0 || reached->get<std::int64_t>() > 999) {
        return jsonText(errorJson("loan", "reached", "must be a whole number of payments made"));
      }
      r.periodReached = reached->get<int>();
    }
    const std::optional<OptionValues> replacement = valuesAt(request, "new", error);
    if (!replacement) return jsonText(error);
    r.replacement = *replacement;
    if (const auto costs = request.find("costs"); costs != request.end() && !costs->is_null()) {
      // an exact decimal as a string, or a whole amount as an integer, as a loan's amount is given
      const std::string text = costs->is_string()           ? costs->get<std::string>()
                               : costs->is_number_integer() ? costs->dump()
                                                            : std::string();
      // An integer is read through its text, so 3500 and "3500.00" go through the same conversion
      // to cents. A number with a fraction is not passed on as written, which keeps rounded values
      // out.
      const std::optional<std::int64_t> cents = moneyAmount(text);
      if (!cents) return jsonText(errorJson("loan", "costs", "must be an amount as a string (\"3500.00\")"));
      r.costs = cents;
    }
    // The result can refuse in two ways: an error names the option of a loan that is at fault,
    // while a RefinancingRefused is a regular value and is reported against "reached".
    const auto refinanced = refinanceLoans(std::move(r), modules);
    if (!refinanced) return jsonText(loanError(refinanced.error()));
    if (const auto* refused = std::get_if<loan::RefinancingRefused>(&refinanced.value())) {
      return jsonText(errorJson("loan", "reached", refused->reason));
    }
    return jsonText(*answer(refinancingText(std::get<loan::Refinancing>(refinanced.value()), DecisionFormat::Json)));
  });
}

// "solve" travels inside the loan object beside its terms, so it has to be read and taken out
// before the rest can be read as a loan.
std::string solveJson(std::string_view loanJson) {
  return answeredForLoan(loanJson, [](const Json& request, EngineModules& modules) {
    if (!request.is_object()) return jsonText(errorJson("loan", std::nullopt, "the loan is not a JSON object"));
    const auto solve = request.find("solve");
    if (solve == request.end() || !solve->is_string() || !solveNamed(solve->get<std::string>())) {
      return jsonText(errorJson("loan", "--solve", "must be \"amount\", \"term\" or \"rate\""));
    }
    const loan::Solve what = *solveNamed(solve->get<std::string>());
    Json loan = request;
    // Removed from a copy, as the request is const, so that loanValuesOf() sees the loan's own
    // terms alone.
    loan.erase("solve");
    Json error;
    const std::optional<OptionValues> values = loanValuesOf(loan, error);
    if (!values) return jsonText(error);
    const Checked<loan::Solution> solution = solveLoan(*values, what, modules);
    if (!solution) return jsonText(loanError(solution.error()));
    // No solution is a regular result with a reason, apart from the errors for faulty terms tested
    // just before. Both are answered as errors of kind "loan".
    if (!solution.value().found) return jsonText(errorJson("loan", "--solve", solution.value().reason));
    // Read only once solveLoan() has accepted the values: at() throws without a payment, and the
    // dereference needs one that converts to cents.
    const std::int64_t payment = *moneyAmount(values->at("payment").front());
    return jsonText(*answer(solutionText(solution.value(), payment, DecisionFormat::Json)));
  });
}

// Computes the loan in full and sums its outcome up by year. Faulty values and a refused
// computation are answered separately, the first before the engine is put to work on the loan.
std::string yearlyJson(std::string_view loanJson) {
  return answeredForLoan(loanJson, [](const Json& loan, EngineModules& modules) {
    Json error;
    const std::optional<OptionValues> values = loanValuesOf(loan, error);
    if (!values) return jsonText(error);
    Checked<loan::LoanOutcome> outcome = computedOutcome(*values, modules);
    if (!outcome) return jsonText(loanError(outcome.error()));
    return jsonText(*answer(yearlyText(loan::yearlySummaryOf(outcome.value()), DecisionFormat::Json)));
  });
}

}  // namespace kv::api
