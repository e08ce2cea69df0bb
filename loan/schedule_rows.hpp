#pragma once
/// A schedule as rows of values, and a loan's terms run through the engine on a request of their own: the
/// loan model's second looks at a loan (its scheduled balances, its payment's bounds) without touching the
/// request a front shows.

#include "loan/settlement.hpp"
#include "loan/terms.hpp"

#include "decimal/codec.hpp"

#include <cstdint>
#include <vector>

namespace kv::loan {

/// One schedule row, in cents.
struct PeriodRow {
  std::int64_t principal = 0, interest = 0, insurance = 0, balance = 0, payment = 0;
  friend bool operator==(const PeriodRow&, const PeriodRow&) = default;
};

/// Periods 1 to the final period of a computed request (period n at n - 1).
std::vector<PeriodRow> scheduleRowsOf(ConstBytes request);

/// The terms on a cleared request of their own, computed ("B") or with their payment kept ("2"), without
/// extras; the rows, none when the engine built no schedule.
std::vector<PeriodRow> scheduleOfTerms(const LoanTerms& terms, const EngineEntry& engine);

}  // namespace kv::loan
