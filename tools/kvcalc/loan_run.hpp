#pragma once
/// One loan through the engine the way the program settles it (loan::computeLoan), its refusals told as kvcalc
/// tells them, and the odd days shown with the annual percentage rate.

#include "loan_options.hpp"
#include "loan_sheet.hpp"

#include "loan/engine_modules.hpp"
#include "loan/results.hpp"

#include <stdexcept>

namespace kv::kvcalc {

using loan::EngineModules;

/// A module or data file the computation needs could not be loaded, or is damaged; not the user's input.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Fills `loan.sheet.request` from the loan's terms and settles the payment as the worksheet does, one to three
/// engine calls; the results stay in the request and are read from it once.
/// Throws ModuleError when the date service is needed and cannot be loaded, and when a graduated loan gets no
/// payment because the factor file is missing or damaged.
Checked<loan::Results> computeLoan(LoanSheet& loan, EngineModules& modules);

}  // namespace kv::kvcalc
