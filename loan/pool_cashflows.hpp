#pragma once
/// A pool's cash flows as the sums of its loans', and what an analyst reads from them: the weighted average
/// life, the yield at a price and the losses.

#include "loan/cashflows.hpp"

#include <optional>
#include <variant>

namespace kv::loan {

/// A price in percent of the pool's balance at the start, six places (99.5: 99.5 % of par).
using PricePercent = UDecimal<4, 6>;
/// A monthly yield as a fraction, ten places, truncated toward minus infinity.
using MonthlyYield = SDecimal<1, 10>;
/// A yield a year in percent, six places.
using YieldPercent = SDecimal<5, 6>;

/// The loan's rows added into the pool's, period by period: a loan past its last row adds nothing (its balance 0).
void addToPool(std::vector<CashFlowRow>& pool, const std::vector<CashFlowRow>& loan);

/// The principal a row returns: scheduled, prepaid and recovered (a loss returns none).
std::int64_t principalReturned(const CashFlowRow& row);

/// The weighted average life in years, hundredths rounded half away from zero:
/// sum(t * principal returned in t) / (12 * sum(principal returned)); nothing when no principal is returned.
std::optional<std::int64_t> weightedAverageLife(const std::vector<CashFlowRow>& rows);

struct Yield {
  MonthlyYield monthly;         ///< i: the cash flows' present value at 1 / (1 + i) a period is the price
  YieldPercent bondEquivalent;  ///< 200 * ((1 + i)^6 - 1), rounded half away from zero
};

/// The monthly rate i, truncated to ten places, from -99 % to 100 % a month, at which the rows' cash flows,
/// period t discounted by (1 + i)^t, are worth `price` percent of `startBalance` cents (the pool bought at the
/// start of period 1); and its bond-equivalent yield. An error names the price when no rate in that range
/// gives it.
std::variant<Yield, AssumptionError> yieldAtPrice(const std::vector<CashFlowRow>& rows, std::int64_t startBalance,
                                                  const PricePercent& price);

/// The pool's figures over all its periods, in cents.
struct PoolTotals {
  std::int64_t scheduledPrincipal = 0, interest = 0, prepaid = 0, defaulted = 0, loss = 0, recovery = 0, fee = 0,
               cashFlow = 0;
};

PoolTotals totalsOf(const std::vector<CashFlowRow>& rows);

}  // namespace kv::loan
