// Each formula of a period: its reference form against the stated rule worked in the work integer, and its
// kernel form against its reference form, at the corners of the kernel's domain and on random values in it.
#include "period_formulas.hpp"

#include "decimal/decimal.hpp"
#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kv::engine::formulas {
namespace {

using testing::Rng;

constexpr std::int64_t kNines = kMoneyLimit - 1;

// balance x rate / 1200 to cents: the product x 10^12 / 12, plus 5 x 10^16, / 10^17
std::int64_t statedMonthlyInterest(std::int64_t b, std::int64_t r) {
  return toInt64((Work(b) * Work(r) * pow10(12) / 12 + 5 * pow10(16)) / pow10(17));
}
// balance x rate x 14 / 365 / 100 to cents: the product x 10^12, x 14 / 365 truncated, half a cent, cut
std::int64_t statedBiweeklyInterest(std::int64_t b, std::int64_t r) {
  return toInt64((Work(b) * Work(r) * pow10(12) * 14 / 365 + 5 * pow10(16)) / pow10(17));
}
// amount x rate / 1200, rounded half up to cents (six decimals to two)
std::int64_t statedPremium(std::int64_t a, std::int64_t m) {
  return toInt64((Work(a) * Work(m) * 100 / 1200 + 500000) / 1000000);
}

struct Pair {
  std::int64_t x, y;
};

// the corners and a sample of random values, each pair once
std::vector<Pair> valuesOf(std::initializer_list<std::int64_t> xs, std::initializer_list<std::int64_t> ys,
                           std::int64_t xLimit, std::int64_t yLimit, std::uint64_t seed) {
  std::vector<Pair> out;
  for (const std::int64_t x : xs)
    for (const std::int64_t y : ys) out.push_back({x, y});
  Rng rng(seed);
  for (int n = 0; n < 200000; ++n) out.push_back({rng.in(0, xLimit), rng.in(0, yLimit)});
  return out;
}

TEST(ReferenceForms, MonthlyInterestIsTheStatedRule) {
  for (const Pair& p : valuesOf({0, 1, 599999, 600000, kNines}, {0, 1, 99999}, kNines, kRateLimit - 1, 1))
    ASSERT_EQ(monthlyInterest(p.x, p.y), statedMonthlyInterest(p.x, p.y)) << p.x << " at " << p.y;
}

TEST(ReferenceForms, BiweeklyInterestIsTheStatedRule) {
  for (const Pair& p : valuesOf({0, 1, 1303571, kNines}, {0, 1, 99999}, kNines, kRateLimit - 1, 2))
    ASSERT_EQ(biweeklyInterest(p.x, p.y), statedBiweeklyInterest(p.x, p.y)) << p.x << " at " << p.y;
}

TEST(ReferenceForms, PremiumIsTheStatedRule) {
  for (const Pair& p : valuesOf({0, 1, 2400, kNines}, {0, 1, 2500, 99999}, kNines, kRateLimit - 1, 3))
    ASSERT_EQ(premium(p.x, p.y), statedPremium(p.x, p.y)) << p.x << " at " << p.y;
}

// The engine's own forms for a product of either sign (the period loop's, the interest-only payment's and the
// premium's) against the stated rule in the work integer: the rule as written truncates toward zero and adds the
// half whatever the sign for the interest, and rounds the premium half away from zero.
TEST(ReferenceForms, TheSignedFormsAreTheStatedRule) {
  const auto signedPremiumStated = [](std::int64_t a, std::int64_t m) {
    return a < 0 ? -statedPremium(-a, m) : statedPremium(a, m);
  };
  Rng rng(6);
  std::vector<Pair> cases;
  for (const std::int64_t b : {-kNines, -1800001L, -1800000L, -600001L, -600000L, -1L, 0L, 1L, kNines})
    for (const std::int64_t r : {0L, 1L, 2500L, 99999L}) cases.push_back({b, r});
  for (int n = 0; n < 200000; ++n) cases.push_back({rng.in(-kNines, kNines), rng.in(0, kRateLimit - 1)});
  for (const Pair& p : cases) {
    ASSERT_EQ(signedMonthlyInterest(p.x, p.y), statedMonthlyInterest(p.x, p.y)) << p.x << " at " << p.y;
    ASSERT_EQ(signedBiweeklyInterest(p.x, p.y), statedBiweeklyInterest(p.x, p.y)) << p.x << " at " << p.y;
    ASSERT_EQ(signedPremium(p.x, p.y), signedPremiumStated(p.x, p.y)) << p.x << " at " << p.y;
  }
}

TEST(KernelForms, FoldedMonthlyInterestIsTheMonthlyInterest) {
  const std::int64_t limit = kRateLimit - 1;
  for (const Pair& p :
       valuesOf({0, 1, 599999, 600000, 123456789, kNines}, {0, 1, 10500, 74000, limit}, kNines, limit, 4)) {
    ASSERT_TRUE(foldedInterestApplies(p.x, p.y));
    ASSERT_EQ(foldedMonthlyInterest(static_cast<std::uint64_t>(p.x), foldedRate(p.y)), monthlyInterest(p.x, p.y))
        << p.x << " at " << p.y;
  }
  EXPECT_FALSE(foldedInterestApplies(-1, 10500));
  EXPECT_FALSE(foldedInterestApplies(kMoneyLimit, 10500));
  EXPECT_FALSE(foldedInterestApplies(100, limit + 1));
}

TEST(KernelForms, PowerStepIsTheNextPower) {
  for (const Pair& p : valuesOf({0, 1, 499999999, 500000000, 999999999, 1000000000},
                                {0, 1, 991325898, 999999999, 1000000000}, 1000000000, 1000000000, 5)) {
    ASSERT_TRUE(powerStepApplies(p.x, p.y));
    ASSERT_EQ(PowerStep(p.y).next(static_cast<std::uint64_t>(p.x)), static_cast<std::uint64_t>(nextPower(p.x, p.y)))
        << p.x << " by " << p.y;
  }
  EXPECT_FALSE(powerStepApplies(1000000001, 1));
}

}  // namespace
}  // namespace kv::engine::formulas
