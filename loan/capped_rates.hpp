#pragma once
/// Adjustable rates as lenders write them today: index plus margin rounded to the eighth at each change, a
/// first, a periodic and a lifetime cap and a floor, on a constant index or an index path, with an optional
/// interest-only stretch before the first change. The path comes out as rate periods; the engine runs them as
/// step rows, whose recast at each change is the adjustable projection's own.

#include "loan/terms.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// A refusal of the terms: the term by its option and JSON name, and why.
struct TermRefusal {
  std::string term;
  std::string reason;
  friend bool operator==(const TermRefusal&, const TermRefusal&) = default;
};

/// The terms against each other and the loan: a fixed stretch within the term, caps present and the lifetime
/// cap not below the first or periodic cap, a floor not above the first rate, an interest-only stretch that ends
/// by the first change, and an index path that covers every change.
std::optional<TermRefusal> checkCappedRates(const CappedRates& caps, Rate noteRate, int termMonths);

/// One stretch of the rate path: its rate from `firstPeriod` for `months` periods.
struct RatePeriod {
  Rate rate;
  int firstPeriod = 0, months = 0;
  friend bool operator==(const RatePeriod&, const RatePeriod&) = default;
};

/// The eighth-of-a-percent rounding of a rate in thousandths.
std::int64_t roundedToEighth(std::int64_t thousandths, RateRounding rounding);

/// The rate path of checked terms over the term, equal rates of successive changes joined.
std::vector<RatePeriod> ratePath(const CappedRates& caps, Rate noteRate, int termMonths);

/// The path the payment can at most reach (the index rising without end: every change at its cap) and at least
/// (the index at zero: down by the caps to the floor or the margin), as the Loan Estimate bounds the payment.
std::vector<RatePeriod> highestRatePath(const CappedRates& caps, Rate noteRate, int termMonths);
std::vector<RatePeriod> lowestRatePath(const CappedRates& caps, Rate noteRate, int termMonths);

/// The highest and lowest rates the terms allow.
Rate maximumRate(const CappedRates& caps, Rate noteRate);
Rate minimumRate(const CappedRates& caps, Rate noteRate);

}  // namespace kv::loan
