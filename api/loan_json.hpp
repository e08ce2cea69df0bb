#pragma once
/// A loan as a JSON object of kvcalc's options, computed by kvcalc's own steps; a loan file's terms as such an
/// object.

#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv::api {

/// The JSON text kvcalc --format json prints for the loan, or an error object. Throws only what allocation throws.
std::string computeLoanJson(std::string_view loanJson);

/// The loan's figures as its batch line gives them, with its total paid, or an error object; for an array of
/// loans an array of those in the same order.
std::string summaryJson(std::string_view loansJson);

/// The terms of the loan file at `path` as the JSON object computeLoanJson takes, or an error object.
std::string loanFileJson(const std::filesystem::path& path);

/// A loan computed on the calling thread's record, whose terms it points to until the thread's next loan.
struct ThreadLoan {
  const loan::LoanTerms* terms = nullptr;
  loan::Results result;
};

/// A loan (a JSON object of options; "loan" names a loan file as a batch file does) computed as the summary
/// computes one, or its error object.
std::variant<ThreadLoan, nlohmann::ordered_json> computeOnThread(const nlohmann::ordered_json& loan);
/// Where the library loads the engine from: KORVALD_MODULE_PATH, else beside the library itself.
std::vector<std::filesystem::path> libraryModuleDirs();

/// "1.00": the worksheet's version, which the loan files carry.
std::string versionText();

}  // namespace kv::api
