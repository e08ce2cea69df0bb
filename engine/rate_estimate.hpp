#pragma once
/// A quick estimate of a rate trial's present value, with a bound on how far the trial's own can lie from it.

#include "rate_trial.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv::engine {

/// The trial's present value is within `bound` cents of `cents`, either way.
struct EstimatedValue {
  std::int64_t cents = 0;
  std::int64_t bound = 0;
};

/// What presentValue() gives, from powers of 1 / (1 + i) in place of the period-by-period rounded growth; none
/// where no bound is worked out (no positive rate, a negative or huge amount, more groups than a schedule gives).
std::optional<EstimatedValue> estimatedValue(const std::vector<PaymentGroup>& groups, Rate rate,
                                             UDecimal<2, 2> rateDivisor, std::int64_t oddDays);

/// The estimates at two rates in one pass over the groups, for little more than one costs.
std::array<std::optional<EstimatedValue>, 2> estimatedValues(const std::vector<PaymentGroup>& groups,
                                                             std::array<Rate, 2> rates, UDecimal<2, 2> rateDivisor,
                                                             std::int64_t oddDays);

}  // namespace kv::engine
