#pragma once
/// Extra principal payments as every front takes them: their checks against the loan and the words of each
/// refusal, shared by the worksheet's KVA001P and kvcalc's --extra; text forms are the caller's.

#include "loan/terms.hpp"

#include "korvald1.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// The most extra payments a loan has: the worksheet's KVA001P rows, and what a loan file holds.
inline constexpr std::size_t kMostExtraPayments = 12;

/// The part of an extra payment a refusal is about.
enum class ExtraField { Amount, First, Last, Every };

enum class ExtraFault {
  NoAmount,               ///< the amount is zero
  AboveLoanAmount,        ///< more than the loan amount
  FirstPeriodZero,        ///< periods count from 1
  StartsAfterLastPeriod,  ///< after the loan's last period
  EndsBeforeStart,        ///< a last period before the first
};

struct ExtraRefusal {
  ExtraFault fault;
  ExtraField field;
  friend constexpr bool operator==(const ExtraRefusal&, const ExtraRefusal&) = default;
};

/// What the extras are checked against: the loan amount (cents) and the last period a payment may start in.
struct ExtraLimits {
  std::int64_t loanAmount = 0;
  int lastPeriod = 0;
};

/// The most periods an extra may start in: the term in months, or the whole schedule (700 periods) for a
/// bi-weekly loan, which runs in bi-weekly periods until paid.
int extraPaymentPeriods(std::int64_t termMonths, bool biweekly);

/// The limits of a loan's terms.
ExtraLimits extraLimitsOf(const LoanTerms& terms);

/// The first check an extra payment fails, or nothing.
std::optional<ExtraRefusal> checkExtraPayment(const ExtraPayment& extra, const ExtraLimits& limits);

/// A refusal in words, after the payment's own name ("pays nothing: the amount must not be zero").
std::string extraFaultText(ExtraFault fault, const ExtraLimits& limits);

/// The engine's form of the extras, for KORVALD1_WITH_EXTRAS.
std::vector<korvald1_extra> engineExtras(const std::vector<ExtraPayment>& extras);

}  // namespace kv::loan
