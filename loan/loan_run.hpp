#pragma once
/// A loan given by name and text through the engine, as every program that takes loans so computes it: the odd
/// days shown with the annual percentage rate, loan::computeLoan, and each way it can end told in words at the
/// name that gives the term, or as a module that failed.

#include "loan/engine_modules.hpp"
#include "loan/extra_outcome.hpp"
#include "loan/given_loan.hpp"
#include "loan/results.hpp"

#include "request_layout.hpp"

#include <array>
#include <stdexcept>

namespace kv::loan {

/// A module or data file the computation needs could not be loaded, or is damaged; not the user's input.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The record a loan is computed on, with what the settlement and the extra payments keep beside it.
struct LoanRecord {
  std::array<unsigned char, engine::request::kSize> request{};
  char piMark = ' ';    ///< the P&I confirmation mark the settlement keeps between calls
  ExtraOutcome extras;  ///< with extra payments: each period's extra and the loan without them
};

/// Fills `record` from the loan's terms (checked, defaults applied) and settles the payment as the worksheet
/// does, one to three engine calls; the results are read from the record once.
/// Throws ModuleError when the date service is needed and cannot be loaded, and when a graduated loan gets no
/// payment because the factor file is missing or damaged.
Checked<Results> runLoan(const GivenLoan& loan, LoanRecord& record, EngineModules& modules);

}  // namespace kv::loan
