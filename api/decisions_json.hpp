#pragma once
/// The questions of loans as JSON: the same answers, through the same code, as kvcalc's --compare, --refinance,
/// --solve and --yearly with --format json.

#include <string>
#include <string_view>

namespace kv::api {

/// A JSON array of two to four loans compared, as `kvcalc --compare --format json`; a loan refused has its error
/// in its slot.
std::string compareJson(std::string_view loansJson);

/// {"existing": loan, "reached": payments made, "new": loan, "costs": amount}, as `kvcalc --refinance`.
std::string refinanceJson(std::string_view requestJson);

/// A loan with "solve": "amount", "term" or "rate" and "payment" the payment to fit, as `kvcalc --solve`.
std::string solveJson(std::string_view loanJson);

/// A loan year by year, as `kvcalc --yearly --format json`.
std::string yearlyJson(std::string_view loanJson);

}  // namespace kv::api
