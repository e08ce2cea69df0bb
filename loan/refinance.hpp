#pragma once
/// Refinancing: the rest of an existing loan from the period it has reached against a new loan with its costs.

#include "loan/loan_outcome.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kv::loan {

/// The existing loan computed whole and the payments made on it; a loan known only by its balance, rate and
/// remaining term is that loan computed from its balance, with no payments made.
struct ExistingLoan {
  LoanOutcome loan;
  int periodReached = 0;  ///< payments made
};

/// Money in cents; the saving is the existing loan's figure less the new one's.
struct Refinancing {
  std::int64_t balance = 0;  ///< the existing loan's balance after the payments made
  int periodsLeft = 0;       ///< the existing loan's payments still to make
  int newPeriods = 0;
  std::int64_t existingPayment = 0, newPayment = 0, monthlySaving = 0;  ///< the next payment of each
  /// The new loan's period from which it has cost less than keeping the existing loan for good (its costs
  /// included), with its due date when it has dates; none when it never does.
  std::optional<int> breakEven;
  std::optional<CalendarDate> breakEvenDate;
  std::int64_t existingInterest = 0, newInterest = 0, interestSaved = 0;  ///< interest still to pay
  /// What the borrower pays from here either way: payments, premiums and extras, and the new loan's costs.
  std::int64_t existingPaid = 0, newPaid = 0, savedInAll = 0;
  std::int64_t costs = 0;
};

struct RefinancingRefused {
  std::string reason;
};

std::variant<Refinancing, RefinancingRefused> refinance(const ExistingLoan& existing, const LoanOutcome& replacement);

}  // namespace kv::loan
