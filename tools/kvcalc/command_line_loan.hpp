#pragma once
/// The steps every command-line run of one loan takes, each refusal told on standard error with its exit status:
/// the loan read and checked, then computed with its warnings told.

#include "loan_options.hpp"
#include "loan_sheet.hpp"

#include "loan/results.hpp"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kv::kvcalc {

/// The loan the values describe, checked and on its sheet (the report's title `title`), or the exit status.
std::variant<std::unique_ptr<LoanSheet>, int> checkedLoan(const OptionValues& values, const std::string& title,
                                                          std::ostream& err);

/// The engine loaded and the loan computed, its warnings told on `err`, or the exit status.
std::variant<loan::Results, int> computedLoan(LoanSheet& loan, std::ostream& err);

}  // namespace kv::kvcalc
