#include "decisions_json.hpp"

#include "decisions.hpp"
#include "json_loans.hpp"
#include "loan/loan_run.hpp"

#include <optional>

namespace kv::api {

namespace {

using namespace kv::kvcalc;

Json loanError(const InputError& e) { return errorJson("loan", e.where, e.what); }

std::optional<Json> answer(std::string_view text) { return Json::parse(text); }

// A loan object's values; a loan file is named as on kvcalc's command line.
std::optional<OptionValues> valuesAt(const Json& request, const char* name, Json& error) {
  const auto at = request.find(name);
  if (at == request.end() || at->is_null()) {
    error = errorJson("loan", std::nullopt, std::string("no \"") + name + "\" loan");
    return std::nullopt;
  }
  return loanValuesOf(*at, error);
}

// The call's answer, or the error object; ModuleError is the engine's.
template <class Make>
std::string answered(std::string_view text, Make make) {
  Json error;
  const std::optional<Json> request = parsedJson(text, error);
  if (!request) return jsonText(error);
  EngineModules* modules = threadEngine(error);
  if (modules == nullptr) return jsonText(error);
  try {
    return make(*request, *modules);
  } catch (const ModuleError& e) {
    return jsonText(errorJson("engine", std::nullopt, e.what()));
  }
}

std::string loanName(const Json& loan, std::size_t index) {
  if (loan.is_object()) {
    if (const auto file = loan.find("loan"); file != loan.end() && file->is_string()) return file->get<std::string>();
  }
  return "loan " + std::to_string(index + 1);
}

}  // namespace

std::string compareJson(std::string_view loansJson) {
  return answered(loansJson, [](const Json& loans, EngineModules& modules) {
    if (!loans.is_array()) return jsonText(errorJson("loan", std::nullopt, "the loans are not a JSON array"));
    if (loans.size() < 2 || loans.size() > 4) {
      return jsonText(
          errorJson("loan", std::nullopt, "a comparison takes two to four loans, not " + std::to_string(loans.size())));
    }
    std::vector<loan::ComparedLoan> slots;
    for (std::size_t k = 0; k < loans.size(); ++k) {
      Json error;
      const std::optional<OptionValues> values = loanValuesOf(loans[k], error);
      if (!values) {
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

std::string refinanceJson(std::string_view requestJson) {
  return answered(requestJson, [](const Json& request, EngineModules& modules) {
    if (!request.is_object()) return jsonText(errorJson("loan", std::nullopt, "the refinancing is not a JSON object"));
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
      const std::optional<std::int64_t> cents = moneyAmount(text);
      if (!cents) return jsonText(errorJson("loan", "costs", "must be an amount as a string (\"3500.00\")"));
      r.costs = cents;
    }
    const auto refinanced = refinanceLoans(std::move(r), modules);
    if (!refinanced) return jsonText(loanError(refinanced.error()));
    if (const auto* refused = std::get_if<loan::RefinancingRefused>(&refinanced.value())) {
      return jsonText(errorJson("loan", "reached", refused->reason));
    }
    return jsonText(*answer(refinancingText(std::get<loan::Refinancing>(refinanced.value()), DecisionFormat::Json)));
  });
}

std::string solveJson(std::string_view loanJson) {
  return answered(loanJson, [](const Json& request, EngineModules& modules) {
    if (!request.is_object()) return jsonText(errorJson("loan", std::nullopt, "the loan is not a JSON object"));
    const auto solve = request.find("solve");
    if (solve == request.end() || !solve->is_string() || !solveNamed(solve->get<std::string>())) {
      return jsonText(errorJson("loan", "--solve", "must be \"amount\", \"term\" or \"rate\""));
    }
    const loan::Solve what = *solveNamed(solve->get<std::string>());
    Json loan = request;
    loan.erase("solve");
    Json error;
    const std::optional<OptionValues> values = loanValuesOf(loan, error);
    if (!values) return jsonText(error);
    const Checked<loan::Solution> solution = solveLoan(*values, what, modules);
    if (!solution) return jsonText(loanError(solution.error()));
    if (!solution.value().found) return jsonText(errorJson("loan", "--solve", solution.value().reason));
    const std::int64_t payment = *moneyAmount(values->at("payment").front());
    return jsonText(*answer(solutionText(solution.value(), payment, DecisionFormat::Json)));
  });
}

std::string yearlyJson(std::string_view loanJson) {
  return answered(loanJson, [](const Json& loan, EngineModules& modules) {
    Json error;
    const std::optional<OptionValues> values = loanValuesOf(loan, error);
    if (!values) return jsonText(error);
    Checked<loan::LoanOutcome> outcome = computedOutcome(*values, modules);
    if (!outcome) return jsonText(loanError(outcome.error()));
    return jsonText(*answer(yearlyText(loan::yearlySummaryOf(outcome.value()), DecisionFormat::Json)));
  });
}

}  // namespace kv::api
