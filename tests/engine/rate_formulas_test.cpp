// Each formula of a rate trial: its kernel form against its reference form (the one the engine's reference trial
// computes with, in the work integer), at the corners of the kernel's domain and on random values in it.
#include "rate_formulas.hpp"

#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace kv::engine::formulas {
namespace {

using fast::U64;
using testing::Rng;

U64 asU64(const Work& w) { return w.convert_to<U64>(); }

TEST(RateKernels, PeriodicRateAndGrowthAreTheReferenceForms) {
  Rng rng(1);
  for (int n = 0; n < 100000; ++n) {
    const std::int64_t rate = n < 4 ? std::int64_t{1} + n * 33333 : rng.in(1, 99999);
    const std::int64_t divisor = rng.pick({1000L, 1200L, 2607L, 9999L, rng.in(1000, 9999)});
    ASSERT_TRUE(fast::applies(rate, divisor));
    const Work i = trialRate(Work(rate), Work(divisor));
    const U64 fastI = fast::trialRate(static_cast<U64>(rate), static_cast<U64>(divisor));
    ASSERT_EQ(fastI, asU64(i)) << rate << " over " << divisor;
    ASSERT_EQ(fast::growthOf(fastI), asU64(growthOf(i))) << rate << " over " << divisor;
  }
  EXPECT_FALSE(fast::applies(0, 1200));
  EXPECT_FALSE(fast::applies(10500, 999));
}

// The whole chain of a trial: every step of the growth and its factor, narrow and then wide, to the point where
// the kernel gives up (growth past 128 bits) or 1,000 steps.
TEST(RateKernels, TheGrowthChainAndItsFactorsAreTheReferenceForms) {
  Rng rng(2);
  for (int n = 0; n < 300; ++n) {
    const std::int64_t rate = n < 2 ? (n == 0 ? 1 : 99999) : rng.in(1, 99999);
    const std::int64_t divisor = rng.pick({1000L, 1200L, 2607L});
    const U64 g = fast::growthOf(fast::trialRate(static_cast<U64>(rate), static_cast<U64>(divisor)));
    ASSERT_TRUE(fast::growthStepApplies(g));
    const fast::GrowthStep step(g);
    UInt128 growth = g;
    Work reference = Work(g);
    for (int k = 0; k < 1000; ++k) {
      const std::optional<UInt128> next = growth <= step.narrowLimit() ? UInt128(step.next(static_cast<U64>(growth)))
                                                                       : step.nextWide(growth);
      reference = nextGrowth(reference, Work(g));
      if (!next) break;
      growth = *next;
      ASSERT_EQ(Work(static_cast<U64>(growth >> 64)) * (Work(1) << 64) + Work(static_cast<U64>(growth)), reference)
          << rate << " over " << divisor << ", step " << k;
      ASSERT_EQ(fast::factorOf(growth), asU64(factorOf(reference))) << rate << " over " << divisor << ", step " << k;
    }
  }
}

TEST(RateKernels, TheOddDaysDiscountIsTheReferenceForm) {
  Rng rng(3);
  for (int n = 0; n < 100000; ++n) {
    const std::int64_t sum = rng.chance(5) ? rng.pick({0L, 1L, 999999999999L}) : rng.in(0, 99999999999);
    const std::int64_t rate = rng.in(1, 99999), days = rng.chance(5) ? rng.pick({1L, 99999L}) : rng.in(1, 400);
    const std::optional<Work> factor = oddDaysFactor(Work(rate), Work(days));
    ASSERT_TRUE(factor);
    ASSERT_EQ(Work(*fast::oddDaysDiscounted(sum, rate, days)), discountedSum(Work(sum), *factor))
        << sum << " at " << rate << " over " << days << " days";
  }
}

}  // namespace
}  // namespace kv::engine::formulas
