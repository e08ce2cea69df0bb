/*
 * Turns yearly escrow figures into monthly cents, adds them to the loan payment and questions an
 * escrow that looks too large.
 */
#include "loan/escrow.hpp"

#include "loan/disclosure.hpp"

namespace kv::loan {

namespace {

// Doubling and adding 12 rounds half up for amounts from zero: 102 gives 216 / 24 = 9, 101 gives
// 8.
std::int64_t twelfth(std::int64_t cents) { return (cents * 2 + 12) / 24; }

}  // namespace

MonthlyEscrow monthlyEscrowOf(const EscrowTerms& escrow) {
  // Summed before dividing, so rounding happens once.
  return MonthlyEscrow{twelfth(escrow.propertyTaxes.units() + escrow.homeownersInsurance.units()),
                       twelfth(escrow.associationDues.units())};
}

std::int64_t totalMonthlyPayment(std::int64_t principalAndInterest, std::int64_t insurance,
                                 const MonthlyEscrow& escrow) {
  return principalAndInterest + insurance + escrow.escrow;
}

std::optional<std::string> escrowWarning(const MonthlyEscrow& escrow, std::int64_t payment) {
  // Exactly five times the payment passes without a warning.
  if (payment <= 0 || escrow.escrow <= payment * kEscrowWarningTimes) return std::nullopt;
  return "the monthly escrow " + moneyText(escrow.escrow) + " is more than " + std::to_string(kEscrowWarningTimes) +
         " times the payment " + moneyText(payment) + ": are the property taxes and insurance yearly figures?";
}

}  // namespace kv::loan
