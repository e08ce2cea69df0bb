#pragma once
/// The escrow a borrower pays each month beside the loan: a twelfth of the yearly property taxes and homeowner's
/// insurance. Association dues are paid to the association, not through escrow, and are shown beside it. None
/// of it is part of the finance charge.

#include "loan/terms.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kv::loan {

struct MonthlyEscrow {
  std::int64_t escrow = 0;  ///< cents: (property taxes + homeowner's insurance) / 12, rounded half up
  std::int64_t dues = 0;    ///< cents: association dues / 12, rounded half up
  /// The estimated taxes, insurance and assessments of a month: the escrow and the dues.
  std::int64_t taxesInsuranceAndAssessments() const { return escrow + dues; }
};

MonthlyEscrow monthlyEscrowOf(const EscrowTerms& escrow);

/// The estimated total monthly payment: principal and interest, the mortgage insurance, the escrow.
std::int64_t totalMonthlyPayment(std::int64_t principalAndInterest, std::int64_t insurance,
                                 const MonthlyEscrow& escrow);

/// How many payments' worth of escrow is told as a likely slip of the keyboard.
inline constexpr std::int64_t kEscrowWarningTimes = 5;

/// A warning when the monthly escrow is more than kEscrowWarningTimes the loan's payment (cents).
std::optional<std::string> escrowWarning(const MonthlyEscrow& escrow, std::int64_t payment);

}  // namespace kv::loan
