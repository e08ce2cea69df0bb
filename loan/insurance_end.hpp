#pragma once
/// Mortgage insurance that ends when the law says: with the first period whose scheduled balance is at or below
/// 78 % of the property's original value (80 % at the borrower's request), and never past the midpoint of the
/// term.

#include "loan/terms.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace kv::loan {

/// The loan amount as a percentage of the value, in thousandths of a percent rounded half up (90.000 for
/// 225,000.00 on 250,000.00); none without a value.
std::optional<std::int64_t> loanToValue(Money loanAmount, Money value);

enum class InsuranceEndReason {
  Balance,   ///< the scheduled balance reached the percentage of the value
  Midpoint,  ///< the midpoint of the term came first
};

/// The last period that carries a premium.
struct InsuranceEnd {
  int lastPeriod = 0;
  int percent = 78;
  InsuranceEndReason reason = InsuranceEndReason::Balance;
  friend bool operator==(const InsuranceEnd&, const InsuranceEnd&) = default;
};

/// The end by the scheduled balances (period n at n - 1, the schedule without extras): the first period whose
/// balance is at or below the percentage of `value`, at the latest the term's midpoint (its whole half).
InsuranceEnd insuranceEndOf(const std::vector<std::int64_t>& scheduledBalances, Money value, bool atRequest,
                            int termMonths);

/// The premium rows cut so that the last premium is in `lastPeriod`: the rows given (or the engine's default row
/// of 0.2500 % for 360 periods on the balance), each row's periods kept up to that period and none after it.
Insurance insuranceEndingAt(const std::optional<Insurance>& given, int lastPeriod);

}  // namespace kv::loan
