#pragma once
/// One trial of the annual percentage rate search: the present value of the payments at one rate.

#include "loan_request.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv::engine {

/// Consecutive periods paying one amount (payment plus premium).
struct PaymentGroup {
  Money amount;
  std::int64_t periods = 0;
};

/// Present values are sized nowhere; wide enough that no loan's can lose a digit (sums of up to 700 payments).
using PresentValue = SDecimal<16, 2>;

/// How many steps the growth takes at least: the level schedules' rule grows the first group to g^2 even when it is
/// one period (their first group never is); with extra payments a period may be a group alone, and each is
/// discounted by its own power, g^c.
enum class FirstPeriod { Squared, Own };

/// Fit: in 64 and 128 bits while the values allow, else each step in 128 bits while it fits. Wide: every step in
/// Work, the same figures slower.
enum class TrialForm { Fit, Wide };

/// The payments' present value at the yearly rate `rate` percent, `rateDivisor` being 100 x the periods a year,
/// discounted over `oddDays` days.
PresentValue presentValue(const std::vector<PaymentGroup>& groups, Rate rate, UDecimal<2, 2> rateDivisor,
                          std::int64_t oddDays, TrialForm form = TrialForm::Fit,
                          FirstPeriod first = FirstPeriod::Squared, Forms forms = kBuiltForms);

/// The present values at two rates in one pass over the groups, each with its own growth chain.
std::array<PresentValue, 2> presentValues(const std::vector<PaymentGroup>& groups, std::array<Rate, 2> rates,
                                          UDecimal<2, 2> rateDivisor, std::int64_t oddDays,
                                          FirstPeriod first = FirstPeriod::Squared, Forms forms = kBuiltForms);

namespace detail {
/// What one group adds in the fast trial: amount x (10^38 / i) / 100 truncated, times delta, over 10^25, rounded
/// half up, for a periodic rate i in 19 decimals, an amount below 10^9 and a delta of F of at most 10^8; none
/// when that would pass 128 bits. Apart so that the edges of its shortcut can be tried.
std::optional<std::int64_t> groupCents(std::uint64_t i, std::int64_t amount, std::uint64_t delta);
}  // namespace detail

}  // namespace kv::engine
