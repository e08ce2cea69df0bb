#pragma once
/// One loan through the engine the way the program settles it: the loan model's run (loan::runLoan) on the
/// loan's own record.

#include "loan_options.hpp"
#include "loan_sheet.hpp"

#include "loan/engine_modules.hpp"
#include "loan/loan_run.hpp"
#include "loan/results.hpp"

namespace kv::kvcalc {

using loan::EngineModules;
using loan::ModuleError;

/// loan::runLoan on the loan's record; throws ModuleError.
inline Checked<loan::Results> computeLoan(LoanSheet& loan, EngineModules& modules) {
  return loan::runLoan(loan.input, loan.record, modules);
}

}  // namespace kv::kvcalc
