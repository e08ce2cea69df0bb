#pragma once
/// One loan through the engine the way the program settles it: the payment computed, or an entered payment
/// compared with the engine's own and then used, and the annual percentage rate when asked.

#include "engine_modules.hpp"
#include "input_error.hpp"
#include "loan_sheet.hpp"

#include "loan/engine_terms.hpp"
#include "loan/loan_estimate.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::kvcalc {

/// A module or data file the computation needs could not be loaded, or is damaged; not the user's input.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The same loan without its extra payments, for the comparison.
struct WithoutExtra {
  int finalPeriod = 0;
  std::int64_t totalInterest = 0, totalPaid = 0;  // cents
};

struct LoanResult {
  std::int64_t enteredPayment = 0;           ///< --payment, 0 when the payment was to be computed
  std::int64_t calculatedPayment = 0;        ///< the engine's own payment for an entered one (request "1")
  bool enteredPaymentUsed = false;           ///< the entered payment differed and was kept
  std::optional<std::int64_t> oddDays;       ///< with --apr: the days of the first period beyond 30
  int finalPeriod = 0;                       ///< the first schedule row whose balance is not above zero
  std::vector<std::string> warnings;         ///< the engine's console lines, each once
  std::vector<std::int64_t> rowExtras;       ///< with --extra: the extra paid in each period (cents; period n at n - 1)
  std::optional<WithoutExtra> withoutExtra;  ///< with --extra
  loan::EngineTerms sent;                    ///< the terms as the engine was sent them (today's as step rows)
  std::vector<std::string> summary;          ///< the borrower's summary's lines for today's terms
  std::optional<loan::LoanEstimate> estimate;  ///< with --loan-estimate
};

/// Fills `loan.sheet.request` from the loan's terms and settles the payment as the worksheet does, one to three engine calls; the
/// results stay in the request.
/// Throws ModuleError when the date service is needed and cannot be loaded, and when a graduated loan gets no
/// payment because the factor file is missing or damaged.
Checked<LoanResult> computeLoan(LoanSheet& loan, EngineModules& modules);

}  // namespace kv::kvcalc
