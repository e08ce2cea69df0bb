#pragma once
/// A loan checked and defaulted by the loan model, with the record it is computed on.

#include "loan_options.hpp"

#include "loan/given_loan.hpp"
#include "loan/loan_run.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kv::kvcalc {

struct LoanSheet {
  loan::GivenLoan input;    ///< its terms after the checks and defaults
  loan::LoanRecord record;  ///< filled and computed by computeLoan
  std::string title;        ///< the installation's title, which a loan file saved from it carries
  const loan::LoanTerms& terms() const { return input.terms; }
};

/// The loan model's checks in the worksheet's order (checkGivenLoan); the first that fails is the error.
Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const loan::GivenLoan& loan, const std::string& title);

/// The checks and defaults on a loan already made, its record fresh: a batch or the API keeps one per thread.
std::optional<InputError> checkLoan(LoanSheet& loanSheet);

}  // namespace kv::kvcalc
