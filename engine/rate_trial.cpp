#include "rate_trial.hpp"

#include "fit_work.hpp"
#include "kernels.hpp"
#include "narrow_division.hpp"
#include "rate_formulas.hpp"

#include <algorithm>
#include <optional>

namespace kv::engine {

namespace {

constexpr int kFine = 19;  // the working decimals of the search
using Factor = SDecimal<9, 8>;

constexpr std::int64_t kCent8 = 100000000;                   // 10^8: growth and factors carry eight decimals
constexpr std::int64_t kToCentsFrom19 = 100000000000000000;  // 10^17

// the growth's steps are max(c - 1, this)
constexpr std::int64_t leastSteps(FirstPeriod first) { return first == FirstPeriod::Own ? 0 : 1; }

struct Trial {
  Scaled i;         // periodic rate, 19 decimals
  FitWork inverse;  // 1 / i, 19 decimals, truncated
  FitWork growth;   // g raised so far, 8 decimals, never cut at the top
  std::int64_t multiplications = 0;
  Factor g;
  Factor previous;  // F0
  FitWork sum;      // the group values in cents
};

FitWork start(const Work& w, TrialForm form) { return form == TrialForm::Wide ? FitWork::wide(w) : FitWork::of(w); }

Trial startTrial(Rate rate, UDecimal<2, 2> rateDivisor, TrialForm form) {
  Trial t;
  t.i = Scaled{formulas::trialRate(Work(rate.units()), Work(rateDivisor.units())), kFine};
  assign(t.g, Scaled{formulas::growthOf(t.i.digits), 8});  // already rounded at its eighth place
  t.growth = start(Work(t.g.units()), form);
  t.sum = start(Work(0), form);
  if (t.i.digits != 0) t.inverse = start(divide(whole(1), t.i, kFine).digits, form);
  return t;
}

// The growth factor continues the one chain of multiply-and-round steps.
void multiplyGrowth(Trial& t) { t.growth = formulas::nextGrowth(t.growth, FitWork(t.g.units())); }

Factor factorOf(const Trial& t) {
  if (t.growth.isZero()) return Factor::fromUnits(100000000);
  return Factor::fromUnits(formulas::factorOf(t.growth).lowDigits(Factor::kModulus));
}

// One group of n periods at amount a, the periods valued so far becoming c.
void valueGroup(Trial& t, const PaymentGroup& group, std::int64_t c, FirstPeriod first) {
  const std::int64_t m = std::max<std::int64_t>(c - 1, leastSteps(first));
  for (; t.multiplications < m; ++t.multiplications) multiplyGrowth(t);
  const Factor f = factorOf(t);
  const FitWork amount(group.amount.units());
  if (t.i.digits == 0) {
    // no interest: the group is worth its payments
    t.sum = t.sum + amount * FitWork(group.periods);
  } else {
    const Factor delta = Factor::fromUnits(f.units() - t.previous.units());
    const FitWork perUnit = amount * t.inverse / 100;                 // 21 decimals cut to 19
    const FitWork value = perUnit * FitWork(delta.units()) / kCent8;  // 27 decimals cut to 19
    t.sum = t.sum + divRounded(value, kToCentsFrom19);
  }
  t.previous = f;
}

PresentValue discounted(const Trial& t, Rate rate, std::int64_t oddDays) {
  // no odd days: the discount factor is exactly 1
  if (oddDays == 0) return PresentValue::fromUnits(t.sum.lowDigits(PresentValue::kModulus));
  const Scaled sum{t.sum.work(), 2};
  const std::optional<Work> f = formulas::oddDaysFactor(Work(rate.units()), Work(oddDays));
  if (!f) return as<PresentValue>(sum);
  Factor factor;
  assign(factor, Scaled{*f, 8});  // already rounded at its eighth place
  PresentValue pv;
  assign(pv, Scaled{formulas::discountedSum(sum.digits, Work(factor.units())), 2});
  return pv;
}

// The usual trial, a positive rate over payments of no negative amount, in plain 64- and 128-bit integers.
// Every value is non-negative, so truncation and rounding half away from zero are floor and floor(x + d/2).
namespace fast {

using namespace formulas::fast;

constexpr UInt128 kHalf10e25 = UInt128(5000000) * UInt128(1000000000000000000ULL);
// a group's value stays below 2^127 when the value a unit of F is below this (F - F0 is at most 10^8)
constexpr UInt128 kPerUnitMax = (UInt128(1) << 127) / k10e8;

using narrow::quotient;
using narrow::wideQuotient;

// v / 10^25 for v whose quotient is below 2^64, by multiplication, which unlike the divider takes one a cycle:
// C = floor((2^128 - 1) / 10^25) makes the top half of v's top half times C at most two short of the quotient
// (C is short of 2^128 / 10^25 by less than 1, v's bottom half is worth less than 1, the cut costs less than 1),
// and never over; two comparisons take it the rest of the way.
inline U64 quotientBy10e25(UInt128 v) {
  constexpr UInt128 kDivisor = UInt128(10000000) * UInt128(1000000000000000000ULL);
  constexpr U64 kScale = static_cast<U64>(~UInt128{0} / kDivisor);
  U64 q = static_cast<U64>((UInt128(static_cast<U64>(v >> 64)) * kScale) >> 64);
  UInt128 r = v - UInt128(q) * kDivisor;
  for (int step = 0; step < 2; ++step) {
    const bool under = r >= kDivisor;
    q += under;
    r -= under ? kDivisor : 0;
  }
  return q;
}

// What a group adds to the sum: amount x (10^38 / i) / 100 truncated (its value a unit of F), times F - F0, over
// 10^25 and rounded, the cut at 19 decimals and the one to cents together. Worked out exactly that takes a 128-bit
// product and a division by 10^25 for each group, and the multiplier is what two chains stepping together are
// short of. So it is first estimated in one product: with C = floor(10^11 x 2^77 / i) - 1, amount x (F - F0) x C +
// 2^76, over 2^77, falls short of the exact quotient plus a half by less than 2 x amount x (F - F0) / 2^77 < 2^-19
// (C falls short of 10^38 / i x 2^77 / 10^27 by less than 2, amount below 2^30, F - F0 at most 10^8), and exceeds it
// by less than 10^-17 (the truncated value a unit of F lacks less than a unit, worth F - F0 / 10^25). Its floor is
// therefore the exact one unless its fraction lies within 2^-19 of a whole number; there the exact way settles it.
// C is below 2^64 for every rate from 0.1 % a year up; below that only the exact way is taken.
class GroupValue {
 public:
  GroupValue() = default;
  explicit GroupValue(U64 i) {
    if (i == 0) return;
    const UInt128 inverse = wideQuotient(k10e38, i);
    inverseHundredths_ = wideQuotient(inverse, 100);
    inverseRest_ = static_cast<U64>(inverse - inverseHundredths_ * 100);
    constexpr UInt128 kScaled = UInt128(100000000000) << 77;  // 10^11 x 2^77
    if (i > static_cast<U64>(kScaled >> 64)) scale_ = quotient(kScaled, i) - 1;
  }

  /// The cents of `groupAmount` (not negative, below 10^9) as F moves by `delta` (at most 10^8); none when the
  /// exact product would pass 128 bits.
  std::optional<std::int64_t> cents(std::int64_t groupAmount, U64 delta) {
    if (scale_ != 0) {
      const UInt128 t = UInt128(static_cast<U64>(groupAmount) * delta) * scale_ + (UInt128(1) << 76);
      const auto fraction = static_cast<U64>(t >> 58) & 0x7FFFF;  // the fraction's top 19 bits
      if (fraction != 0 && fraction != 0x7FFFF) return static_cast<std::int64_t>(t >> 77);
    }
    if (groupAmount != amount_) {
      amount_ = groupAmount;
      // amount x (1 / i) / 100, the whole hundredths apart so that only a 64-bit quotient is left
      const auto a = static_cast<U64>(groupAmount);
      perUnit_ = UInt128(a) * inverseHundredths_ + a * inverseRest_ / 100;
    }
    if (perUnit_ > kPerUnitMax) return std::nullopt;
    return static_cast<std::int64_t>(quotientBy10e25(perUnit_ * delta + kHalf10e25));
  }

 private:
  UInt128 inverseHundredths_ = 0;  // (10^38 / i) / 100
  U64 inverseRest_ = 0;            // (10^38 / i) % 100
  U64 scale_ = 0;                  // C, or 0 when it does not fit
  std::int64_t amount_ = -1;       // the amount whose value a unit of F is perUnit_
  UInt128 perUnit_ = 0;
};

struct Chain {
  U64 i = 0;  // periodic rate, 19 decimals
  GroupValue groupValue;
  U64 g = 0;  // 1 + i, 8 decimals
  GrowthStep step;
  U64 growthMax = 0;   // the largest growth whose next product and half fit 64 bits; 0 once past it
  U64 blockMax = 0;    // a growth from which twelve steps stay within growthMax
  U64 stepUp = 0;      // (g - 10^8) x 2^64 / 10^8, rounded up
  U64 growth = 0;      // 8 decimals
  UInt128 scaled = 0;  // growth x stepUp + 2^63, while narrow
  bool wide = false;   // growth has passed growthMax and goes on in `wideGrowth`
  UInt128 wideGrowth = 0;
  U64 previous = 0;      // F0, 8 decimals
  std::int64_t sum = 0;  // cents

  Chain() = default;
  Chain(Rate rate, UDecimal<2, 2> rateDivisor) {
    i = trialRate(static_cast<U64>(rate.units()), static_cast<U64>(rateDivisor.units()));
    g = growthOf(i);
    step = GrowthStep(g);
    growthMax = step.narrowLimit();
    // g is at most 1.1 (i at most 0.1): twelve steps multiply by at most 1.1^12 < 3.2 and add under a half each
    blockMax = growthMax / 4;
    stepUp = step.s();
    growth = g;
    scaled = UInt128(growth) * stepUp + (UInt128(1) << 63);
    groupValue = GroupValue(i);
  }

  bool narrow() const { return growth <= growthMax; }
  bool roomForABlock() const { return !wide && growth <= blockMax; }

  // The step while narrow() holds: GrowthStep::next() with its product carried forward (the next is this one plus
  // the increase times stepUp), so that a step waits on one multiplication and one addition.
  void multiply() {
    const auto increase = static_cast<U64>(scaled >> 64);
    growth += increase;
    scaled += UInt128(increase) * stepUp;
  }

  // Any step; a growth past 2^64 / g goes on in 128 bits.
  bool multiplyAny() {
    if (narrow()) {
      multiply();
      return true;
    }
    if (!wide) {
      wide = true;
      wideGrowth = growth;
      growthMax = 0;
    }
    const std::optional<UInt128> next = step.nextWide(wideGrowth);
    if (!next) return false;
    wideGrowth = *next;
    return true;
  }

  bool value(std::int64_t groupAmount) {
    const U64 f = formulas::fast::factorOf(wide ? wideGrowth : UInt128(growth));
    const std::optional<std::int64_t> cents = groupValue.cents(groupAmount, f - previous);
    if (!cents) return false;
    sum += *cents;
    previous = f;
    return true;
  }

  std::optional<PresentValue> discounted(Rate rate, std::int64_t oddDays) const {
    if (oddDays == 0) return PresentValue::fromUnits(sum);
    const std::optional<std::int64_t> pv = oddDaysDiscounted(sum, rate.units(), oddDays);
    if (!pv) return std::nullopt;
    return PresentValue::fromUnits(*pv);
  }
};

// From 10 periods a year up (the loans have 12 or 26.07), i is at most 0.1 and every bound below holds.
bool applies(const std::vector<PaymentGroup>& groups, Rate rate, UDecimal<2, 2> rateDivisor) {
  if (!formulas::fast::applies(rate.units(), rateDivisor.units())) return false;
  for (const PaymentGroup& group : groups)
    if (group.amount.isNegative()) return false;
  return true;
}

constexpr std::int64_t kBlock = 12;

// The chains step together, so that one's multiplications run while the other's wait.
template <std::size_t N>
std::optional<std::array<PresentValue, N>> values(const std::vector<PaymentGroup>& groups, std::array<Rate, N> rates,
                                                  UDecimal<2, 2> rateDivisor, std::int64_t oddDays, FirstPeriod first) {
  std::array<Chain, N> chains;
  for (std::size_t k = 0; k < N; ++k) {
    if (!applies(groups, rates[k], rateDivisor)) return std::nullopt;
    chains[k] = Chain(rates[k], rateDivisor);
  }
  std::int64_t c = 0, multiplications = 0;
  for (const PaymentGroup& group : groups) {
    c += group.periods;
    const std::int64_t m = std::max<std::int64_t>(c - 1, leastSteps(first));
    // twelve steps at a time while no chain can leave 64 bits in them: a step loop with no test in it keeps more
    // steps in flight beside the groups' divisions
    while (m - multiplications >= kBlock) {
      bool room = true;
      for (const Chain& chain : chains) room &= chain.roomForABlock();
      if (!room) break;
      for (std::int64_t step = 0; step < kBlock; ++step)
        for (Chain& chain : chains) chain.multiply();
      multiplications += kBlock;
    }
    // the wide steps apart, so that the narrow loop keeps every growth in a register
    for (; multiplications < m; ++multiplications) {
      bool narrow = true;
      for (const Chain& chain : chains) narrow &= chain.narrow();
      if (!narrow) break;
      for (Chain& chain : chains) chain.multiply();
    }
    for (; multiplications < m; ++multiplications)
      for (Chain& chain : chains)
        if (!chain.multiplyAny()) return std::nullopt;
    for (Chain& chain : chains)
      if (!chain.value(group.amount.units())) return std::nullopt;
  }
  std::array<PresentValue, N> out;
  for (std::size_t k = 0; k < N; ++k) {
    const auto pv = chains[k].discounted(rates[k], oddDays);
    if (!pv) return std::nullopt;
    out[k] = *pv;
  }
  return out;
}

}  // namespace fast

PresentValue steppedValue(const std::vector<PaymentGroup>& groups, Rate rate, UDecimal<2, 2> rateDivisor,
                          std::int64_t oddDays, TrialForm form, FirstPeriod first) {
  Trial t = startTrial(rate, rateDivisor, form);
  std::int64_t c = 0;
  for (const PaymentGroup& group : groups) {
    c += group.periods;
    valueGroup(t, group, c, first);
  }
  return discounted(t, rate, oddDays);
}

}  // namespace

std::optional<std::int64_t> detail::groupCents(std::uint64_t i, std::int64_t amount, std::uint64_t delta) {
  return fast::GroupValue(i).cents(amount, delta);
}

PresentValue presentValue(const std::vector<PaymentGroup>& groups, Rate rate, UDecimal<2, 2> rateDivisor,
                          std::int64_t oddDays, TrialForm form, FirstPeriod first, Forms forms) {
  if (!usesKernels(forms)) return steppedValue(groups, rate, rateDivisor, oddDays, TrialForm::Wide, first);
  if (form == TrialForm::Fit) {
    if (const auto pv = fast::values<1>(groups, {rate}, rateDivisor, oddDays, first)) return (*pv)[0];
  }
  return steppedValue(groups, rate, rateDivisor, oddDays, form, first);
}

std::array<PresentValue, 2> presentValues(const std::vector<PaymentGroup>& groups, std::array<Rate, 2> rates,
                                          UDecimal<2, 2> rateDivisor, std::int64_t oddDays, FirstPeriod first,
                                          Forms forms) {
  if (!usesKernels(forms))
    return {presentValue(groups, rates[0], rateDivisor, oddDays, TrialForm::Fit, first, forms),
            presentValue(groups, rates[1], rateDivisor, oddDays, TrialForm::Fit, first, forms)};
  if (const auto pv = fast::values<2>(groups, rates, rateDivisor, oddDays, first)) return *pv;
  return {steppedValue(groups, rates[0], rateDivisor, oddDays, TrialForm::Fit, first),
          steppedValue(groups, rates[1], rateDivisor, oddDays, TrialForm::Fit, first)};
}

}  // namespace kv::engine
