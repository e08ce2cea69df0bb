#pragma once
/// Two to four loans side by side: each one's payments, rate, totals, payoff and first five years, and against
/// the first loan the difference of each figure and the period from which the other loan has cost less.

#include "loan/loan_outcome.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kv::loan {

inline constexpr int kFewestCompared = 2;
inline constexpr int kMostCompared = 4;

/// A loan of the comparison that was refused: the field or option it names and why, as its front tells it.
struct SlotError {
  std::string field;
  std::string message;
};

/// One slot: its name (a description line, a loan file) and the loan computed or its refusal.
struct ComparedLoan {
  std::string name;
  std::variant<LoanOutcome, SlotError> loan;
};

/// The first five years of payments (60 monthly, 130 bi-weekly, fewer when the loan ends sooner), in cents.
struct FiveYears {
  int payments = 0;
  std::int64_t principal = 0;  ///< principal paid off, extras included
  std::int64_t interest = 0, insurance = 0;
  std::int64_t costs = 0;
  std::int64_t paid = 0;     ///< principal, interest, premiums and costs
  std::int64_t balance = 0;  ///< left after them
};

/// Each figure of a loan less the first loan's.
struct Differences {
  std::int64_t firstPayment = 0, highestPayment = 0;
  std::int64_t financeCharge = 0, totalOfPayments = 0, totalInterest = 0;
  int finalPeriod = 0;
  std::int64_t fiveYearPaid = 0, fiveYearPrincipal = 0, fiveYearInterest = 0;
};

struct ComparisonColumn {
  std::string name;
  std::optional<SlotError> error;  ///< a refused loan has nothing else
  std::int64_t firstPayment = 0, highestPayment = 0;
  std::int64_t noteRate = 0;
  std::optional<std::int64_t> annualPercentageRate;
  std::int64_t financeCharge = 0, totalOfPayments = 0, totalInterest = 0;
  std::int64_t loanAmount = 0, costs = 0;
  int finalPeriod = 0;
  std::optional<CalendarDate> payoffDate;
  FiveYears fiveYears;
  /// Against the first loan computed; none on that loan itself.
  std::optional<Differences> difference;
  /// The period from which this loan has cost less than the first loan for good (none: it never does), and its
  /// due date when the loan has dates.
  std::optional<int> breakEven;
  std::optional<CalendarDate> breakEvenDate;
};

struct Comparison {
  std::vector<ComparisonColumn> columns;
  int base = -1;  ///< the column the others are measured against: the first computed loan (-1: none computed)
};

/// Why a comparison is refused.
struct ComparisonRefused {
  std::string reason;
};

/// The comparison of two to four loans; fewer or more are refused with the reason.
std::variant<Comparison, ComparisonRefused> compareLoans(const std::vector<ComparedLoan>& loans);

/// The figures of one loan alone.
ComparisonColumn columnOf(const std::string& name, const LoanOutcome& loan);

}  // namespace kv::loan
