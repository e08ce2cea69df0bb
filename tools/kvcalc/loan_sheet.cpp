/*
 * Puts a loan through the loan model's checks in place, so a sheet that is handed back holds the
 * terms as those checks left them.
 */
#include "loan_sheet.hpp"

namespace kv::kvcalc {

Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const loan::GivenLoan& loan, const std::string& title) {
  auto built = std::make_unique<LoanSheet>();
  built->input = loan;
  built->title = title;
  if (auto e = checkLoan(*built)) return *e;
  return Checked<std::unique_ptr<LoanSheet>>(std::move(built));
}

std::optional<InputError> checkLoan(LoanSheet& loanSheet) { return loan::checkGivenLoan(loanSheet.input); }

}  // namespace kv::kvcalc
