/*
 * Checks one extra principal payment against the limits of its loan, and turns the outcome into
 * words or the payments into the engine's form. The limits come from the terms, a refusal carries
 * its fault, and the fault is worded with the same limits. No function here keeps state, and
 * engineExtras copies what it gets unchecked, so the check has to come first.
 */
#include "loan/extra_payments.hpp"

#include "request_layout.hpp"

#include <algorithm>

namespace kv::loan {

int extraPaymentPeriods(std::int64_t termMonths, bool biweekly) {
  constexpr auto kPeriods = static_cast<std::int64_t>(engine::request::schedule.count);
  // A negative term gives 0 and a term past the schedule gives the schedule's count, so the cast
  // to int fits.
  return static_cast<int>(biweekly ? kPeriods : std::clamp<std::int64_t>(termMonths, 0, kPeriods));
}

ExtraLimits extraLimitsOf(const LoanTerms& terms) {
  return ExtraLimits{terms.loanAmount.units(),
                     extraPaymentPeriods(terms.termMonths.units(), terms.types.ticked(box::kBiweekly))};
}

std::optional<ExtraRefusal> checkExtraPayment(const ExtraPayment& extra, const ExtraLimits& limits) {
  const std::int64_t amount = extra.amount.units();
  if (amount <= 0) return ExtraRefusal{ExtraFault::NoAmount, ExtraField::Amount};
  if (amount > limits.loanAmount) return ExtraRefusal{ExtraFault::AboveLoanAmount, ExtraField::Amount};
  if (extra.first <= 0) return ExtraRefusal{ExtraFault::FirstPeriodZero, ExtraField::First};
  if (extra.first > limits.lastPeriod) return ExtraRefusal{ExtraFault::StartsAfterLastPeriod, ExtraField::First};
  // A last period of 0 means no end: first 13 with last 0 passes, first 13 with last 12 is
  // refused.
  if (extra.last != 0 && extra.last < extra.first) return ExtraRefusal{ExtraFault::EndsBeforeStart, ExtraField::Last};
  return std::nullopt;
}

std::string extraFaultText(ExtraFault fault, const ExtraLimits& limits) {
  switch (fault) {
    case ExtraFault::NoAmount:
      return "pays nothing: the amount must not be zero";
    case ExtraFault::AboveLoanAmount:
      return "is more than the loan amount";
    case ExtraFault::FirstPeriodZero:
      return "starts in period 0: periods count from 1";
    case ExtraFault::StartsAfterLastPeriod:
      return "starts after the last period, " + std::to_string(limits.lastPeriod);
    case ExtraFault::EndsBeforeStart:
      return "ends before it starts";
  }
  return "is refused";
}

std::vector<korvald1_extra> engineExtras(const std::vector<ExtraPayment>& extras) {
  std::vector<korvald1_extra> out;
  out.reserve(extras.size());
  for (const ExtraPayment& e : extras) out.push_back(korvald1_extra{e.amount.units(), e.first, e.last, e.every});
  return out;
}

}  // namespace kv::loan
