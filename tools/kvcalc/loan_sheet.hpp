#pragma once
/// A loan checked and defaulted by the loan model, and the worksheet the program would hold it on, which carries
/// its engine request and feeds the report, the PDF, the chart and a loan file.

#include "loan_options.hpp"

#include "loan/given_loan.hpp"
#include "worksheet.hpp"

#include <memory>
#include <optional>

namespace kv::kvcalc {

struct LoanSheet {
  /// the terms put on the screens' records, `request` filled and computed by computeLoan, Payment Amount the
  /// payment used
  worksheet::Worksheet sheet;
  loan::GivenLoan input;  ///< its terms after the checks and defaults
  const loan::LoanTerms& terms() const { return input.terms; }
};

/// The loan model's checks in the worksheet's order (checkGivenLoan); the first that fails is the error.
Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const loan::GivenLoan& loan, const std::string& title);

/// The same on a sheet already made, its worksheet fresh (just built, or reset to a fresh one) and its input
/// the loan: a batch keeps one per thread.
std::optional<InputError> putOnSheet(LoanSheet& loanSheet, const std::string& title);

/// The checks and defaults alone: the worksheet's screens are not filled, for a computation that writes no
/// report, PDF, chart or loan file (a batch line).
std::optional<InputError> checkLoan(LoanSheet& loanSheet);

}  // namespace kv::kvcalc
