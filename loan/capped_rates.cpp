/*
 * Builds the list of rate periods for an adjustable loan, in thousandths of a percent.
 * `checkCappedRates` comes first, since the path code relies on the limits it enforces and does
 * not report bad terms itself. The expected, highest and lowest paths all run through `pathWith`
 * and differ only in the index function they hand it, so a change to the cap rules there reaches
 * all three.
 */
#include "loan/capped_rates.hpp"

#include <algorithm>
#include <functional>

namespace kv::loan {

namespace {

constexpr std::int64_t kEighth = 125;  // thousandths of a percent
// An index no cap lets through: the highest path.
constexpr std::int64_t kEndlessIndex = 99'999;

using IndexAt = std::function<std::int64_t(int period)>;

std::int64_t ceilingOf(const CappedRates& caps, Rate noteRate) {
  return std::min<std::int64_t>(noteRate.units() + caps.lifetimeCap.units(), Rate::kModulus - 1);
}

// The lowest rate a change can set: the floor, and never below the margin (an index does not go below zero).
std::int64_t lowestOf(const CappedRates& caps, Rate noteRate) {
  const std::int64_t margin = roundedToEighth(caps.margin.units(), caps.rounding);
  // When the margin is above the first rate, the rate can only start low and rise, so the first
  // rate itself is the lowest.
  return std::min(std::max(caps.floor.units(), margin), noteRate.units());
}

// Example: first rate 5.000, 60 fixed months, yearly changes, caps 2, 1 and 5, and an endless
// index give 7.000 from period 61, then 8.000 at 73, 9.000 at 85 and 10.000 from 97 for the last
// 264 months.
std::vector<RatePeriod> pathWith(const CappedRates& caps, Rate noteRate, int termMonths, const IndexAt& indexAt) {
  std::vector<RatePeriod> path{RatePeriod{noteRate, 1, termMonths}};
  const std::int64_t ceiling = ceilingOf(caps, noteRate);
  std::int64_t rate = noteRate.units();
  // A step of zero or less would keep the loop from ever reaching the end of the term.
  const int step = std::max(caps.changeMonths, 1);
  int change = 0;
  for (int period = caps.fixedMonths + 1; period <= termMonths; period += step, ++change) {
    // The first cap belongs to the first change date only; `change` counts dates, even those that
    // leave the rate as it was.
    const std::int64_t cap = (change == 0 ? caps.firstCap : caps.periodicCap).units();
    std::int64_t next = roundedToEighth(indexAt(period) + caps.margin.units(), caps.rounding);
    // Caps apply after rounding, so a capped rate need not be a whole eighth: 5.100 with a cap of
    // 2 gives 7.100. The floor comes last, and in checked terms cannot lift the rate over the
    // ceiling because it is not above the first rate.
    next = std::clamp(next, rate - cap, rate + cap);
    next = std::min(next, ceiling);
    next = std::max(next, caps.floor.units());
    if (next == rate) continue;
    rate = next;
    RatePeriod& last = path.back();
    // Each stretch is entered as lasting to the end of the term and is cut back here when the next
    // one begins: a change in period 61 leaves the first stretch 60 months.
    last.months = period - last.firstPeriod;
    path.push_back(RatePeriod{Rate::fromUnits(rate), period, termMonths - period + 1});
  }
  return path;
}

// Takes the latest entry at or before the period, so a value holds until the next one. Stopping at
// the first later entry is right only because the periods increase. `caps.index` serves when no
// entry is early enough.
std::int64_t indexFromPath(const CappedRates& caps, int period) {
  std::int64_t index = caps.index.units();
  for (const IndexValue& v : caps.indexPath) {
    if (v.period > period) break;
    index = v.index.units();
  }
  return index;
}

TermRefusal refusal(const char* term, std::string reason) { return TermRefusal{term, std::move(reason)}; }

std::string rateWords(std::int64_t thousandths) {
  std::string s = std::to_string(thousandths / 1000) + ".";
  // Adding 1000 keeps the leading zeros: 5005 gives "1005", whose last three digits make "5.005".
  const std::string frac = std::to_string(1000 + thousandths % 1000);
  return s + frac.substr(1);
}

}  // namespace

std::int64_t roundedToEighth(std::int64_t thousandths, RateRounding rounding) {
  // Whole division finds the eighth below, which holds for rates of zero or more: 7001 gives 7000
  // with 1 left, so rounding up yields 7125.
  const std::int64_t below = thousandths / kEighth * kEighth, rest = thousandths - below;
  if (rest == 0) return thousandths;
  switch (rounding) {
    case RateRounding::Up:
      return below + kEighth;
    case RateRounding::Down:
      return below;
    case RateRounding::Nearest:
      break;
  }
  // .0625 lies between two thousandths: 62 goes down, 63 up
  return rest * 2 >= kEighth ? below + kEighth : below;
}

// Returns only the first refusal found, so the order of the tests decides which term is reported.
std::optional<TermRefusal> checkCappedRates(const CappedRates& caps, Rate noteRate, int termMonths) {
  if (caps.margin.isZero()) return refusal("margin", "is needed: the rate is the index plus the margin");
  if (caps.fixedMonths < 1 || caps.fixedMonths >= termMonths) {
    return refusal("fixed-months",
                   "must be from 1 to " + std::to_string(termMonths - 1) + ": the first change comes within the term");
  }
  if (caps.changeMonths < 1) return refusal("change-months", "must be at least 1");
  if (caps.firstCap.isZero()) return refusal("first-cap", "the first cap is needed (the limit of the first change)");
  if (caps.periodicCap.isZero())
    return refusal("periodic-cap", "the periodic cap is needed (the limit of each later change)");
  if (caps.lifetimeCap.isZero())
    return refusal("lifetime-cap", "the lifetime cap is needed (the limit above the first rate)");
  if (caps.lifetimeCap < caps.firstCap) {
    return refusal("lifetime-cap", "the lifetime cap " + rateWords(caps.lifetimeCap.units()) +
                                       " is below the first cap " + rateWords(caps.firstCap.units()) +
                                       ": the first change could pass the lifetime limit");
  }
  if (caps.lifetimeCap < caps.periodicCap) {
    return refusal("lifetime-cap", "the lifetime cap " + rateWords(caps.lifetimeCap.units()) +
                                       " is below the periodic cap " + rateWords(caps.periodicCap.units()));
  }
  if (caps.floor > noteRate) {
    return refusal("floor", "is above the first rate " + rateWords(noteRate.units()));
  }
  if (noteRate.units() + caps.lifetimeCap.units() >= Rate::kModulus) {
    return refusal("lifetime-cap", "the lifetime cap takes the rate past 99.999");
  }
  // A margin can pass the first test and still round away: 0.050 to the nearest eighth is 0.000,
  // and then only a floor keeps the rate above zero.
  if (minimumRate(caps, noteRate).isZero()) {
    return refusal("floor", "is needed: the margin rounds to 0.000 and the rate could fall to nothing");
  }
  if (caps.interestOnlyMonths < 0 || caps.interestOnlyMonths > caps.fixedMonths) {
    return refusal("interest-only-months",
                   "must end by the first change, after " + std::to_string(caps.fixedMonths) + " months");
  }
  // Starting from 0 refuses a first period below 1, and the comparison also refuses a repeated
  // period.
  int previous = 0;
  for (const IndexValue& v : caps.indexPath) {
    if (v.period <= previous) {
      return refusal("index-path", "period " + std::to_string(v.period) + " does not follow period " +
                                       std::to_string(previous) + ": periods must increase");
    }
    if (v.period > termMonths) {
      return refusal("index-path", "period " + std::to_string(v.period) + " is past the term of " +
                                       std::to_string(termMonths) + " months");
    }
    previous = v.period;
  }
  // Checking the first entry is enough, as the last value carries on to later changes. With 60
  // fixed months, a path starting in period 61 passes and one starting in 62 is refused.
  if (!caps.indexPath.empty() && caps.indexPath.front().period > caps.fixedMonths + 1) {
    return refusal("index-path", "does not cover the term: the first change, in period " +
                                     std::to_string(caps.fixedMonths + 1) + ", has no index value");
  }
  return std::nullopt;
}

std::vector<RatePeriod> ratePath(const CappedRates& caps, Rate noteRate, int termMonths) {
  if (caps.indexPath.empty()) {
    return pathWith(caps, noteRate, termMonths, [&](int) { return caps.index.units(); });
  }
  return pathWith(caps, noteRate, termMonths, [&](int period) { return indexFromPath(caps, period); });
}

std::vector<RatePeriod> highestRatePath(const CappedRates& caps, Rate noteRate, int termMonths) {
  return pathWith(caps, noteRate, termMonths, [](int) { return kEndlessIndex; });
}

std::vector<RatePeriod> lowestRatePath(const CappedRates& caps, Rate noteRate, int termMonths) {
  // At index zero each change aims for the rounded margin, moving by at most its cap and stopping
  // at the floor.
  return pathWith(caps, noteRate, termMonths, [](int) { return std::int64_t{0}; });
}

Rate maximumRate(const CappedRates& caps, Rate noteRate) { return Rate::fromUnits(ceilingOf(caps, noteRate)); }

Rate minimumRate(const CappedRates& caps, Rate noteRate) { return Rate::fromUnits(lowestOf(caps, noteRate)); }

}  // namespace kv::loan
