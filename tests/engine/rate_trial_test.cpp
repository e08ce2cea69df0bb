// The rate search's fast and wide forms are one set of steps; these tests hold them to the same figures.
#include "fit_work.hpp"
#include "rate_estimate.hpp"
#include "rate_trial.hpp"

#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kv::engine {
namespace {

class Rng : public testing::Rng {
 public:
  using testing::Rng::Rng;
  // a signed value of about `bits` bits, so that operands fall on both sides of 2^63 and 2^125
  Work around(int bits) {
    Work w = Work(next() >> 1);
    for (int b = 63; b < bits; b += 63) {
      w <<= 63;
      w += Work(next() >> 1);
    }
    w >>= (((bits + 62) / 63) * 63 - bits);
    return next() % 2 == 0 ? w : Work(-w);
  }
};

TEST(FitWork, AgreesWithWorkOnEveryOperation) {
  Rng rng(19);
  for (int n = 0; n < 20000; ++n) {
    const Work a = rng.around(static_cast<int>(rng.in(1, 120)));
    Work b = rng.around(static_cast<int>(rng.in(1, 120)));
    if (b == 0) b = 7;
    const FitWork fa = FitWork::of(a), fb = FitWork::of(b);
    const std::string id = "case " + std::to_string(n) + ": " + a.str() + ", " + b.str();
    ASSERT_EQ((fa + fb).work(), a + b) << id;
    ASSERT_EQ((fa - fb).work(), a - b) << id;
    ASSERT_EQ((fa * fb).work(), a * b) << id;
    ASSERT_EQ((fa / fb).work(), a / b) << id;
    ASSERT_EQ(divRounded(fa, fb).work(), divideDigits(a, b, Rounding::HalfUp)) << id;
    ASSERT_EQ(fa.lowDigits(1000000007), (FitWork::wide(a)).lowDigits(1000000007)) << id;
  }
}

TEST(FitWork, MovesToWorkOnlyWhenA128BitValueWouldNotHold) {
  const FitWork big = FitWork::of(Work(1) << 100);
  EXPECT_FALSE(big.isWide());
  EXPECT_TRUE((big * big).isWide());
  EXPECT_EQ((big * big).work(), Work(1) << 200);
  EXPECT_FALSE((FitWork(std::int64_t{1} << 62) * FitWork(std::int64_t{4})).isWide()) << "past 2^63, within 128 bits";
}

// Random payment groups as a schedule gives them, at rates from a hundredth of a percent up (a low rate makes
// the period values pass 128 bits), with and without odd days.
TEST(RateTrial, FastAndWideFormsGiveTheSameValue) {
  Rng rng(2607);
  for (int n = 0; n < 3000; ++n) {
    std::vector<PaymentGroup> groups;
    std::int64_t periods = 0;
    const std::int64_t count = rng.in(1, 59);
    for (std::int64_t k = 0; k < count && periods < 700; ++k) {
      const std::int64_t p = rng.in(1, 12) == 1 ? rng.in(1, 360) : rng.in(1, 12);
      const std::int64_t amount = rng.in(1, 10) == 1 ? rng.in(-999999999, 999999999) : rng.in(1, 99999999);
      groups.push_back(PaymentGroup{Money::fromUnits(amount), p});
      periods += p;
    }
    const std::int64_t rateDraw = rng.in(1, 10);
    const std::int64_t rate = rateDraw == 1   ? rng.in(1, 50)
                              : rateDraw == 2 ? rng.in(-99999, 99999)
                                              : rng.in(100, 30000);
    const UDecimal<2, 2> divisor = UDecimal<2, 2>::fromUnits(rng.in(0, 1) == 0 ? 1200 : 2607);
    const std::int64_t oddDays = rng.in(0, 2) == 0 ? 0 : rng.in(1, 60);
    const Rate r = Rate::fromUnits(rate);
    const PresentValue wide = presentValue(groups, r, divisor, oddDays, TrialForm::Wide);
    ASSERT_EQ(presentValue(groups, r, divisor, oddDays, TrialForm::Fit), wide)
        << "case " << n << ": rate " << rate << ", " << groups.size() << " groups, " << oddDays << " odd days";
    // the search's pair: the rate and one a step up (at the top the step wraps, as the search's own sum does)
    Rate up = r;
    addTo(up, Rate::fromUnits(100));
    const auto pair = presentValues(groups, {r, up}, divisor, oddDays);
    ASSERT_EQ(pair[0], wide) << "case " << n << " in a pair";
    ASSERT_EQ(pair[1], presentValue(groups, up, divisor, oddDays, TrialForm::Wide)) << "case " << n << " a step up";
  }
}

// A group's cents are estimated in one product and settled the exact way near a whole number. Rates whose
// 10^38 / i is exact put amount x delta on half-cent boundaries (at 1 % a period, a x 10^5 is one when a ends
// in 5) and beside them; random terms cover the rest, from rates where the estimate does not fit down.
TEST(RateTrial, AGroupsCentsAreTheRoundedQuotientOnAndBesideEveryBoundary) {
  const UInt128 ten19 = 10000000000000000000ULL;
  const UInt128 ten25 = UInt128(10000000) * 1000000000000000000ULL;
  const auto exact = [&](std::uint64_t i, std::int64_t amount, std::uint64_t delta) -> std::optional<std::int64_t> {
    const UInt128 perUnit = UInt128(static_cast<std::uint64_t>(amount)) * (ten19 * ten19 / i) / 100;
    if (perUnit > (UInt128(1) << 127) / 100000000) return std::nullopt;
    return static_cast<std::int64_t>((perUnit * delta + ten25 / 2) / ten25);
  };
  // 10^38 / i is 10^21, 2 x 10^21, 1.25 x 10^21 and 5 x 10^21
  for (const std::uint64_t i :
       {100000000000000000ULL, 50000000000000000ULL, 80000000000000000ULL, 20000000000000000ULL}) {
    for (const std::uint64_t delta :
         {1ULL, 7ULL, 50000ULL, 99999ULL, 100000ULL, 100001ULL, 12345678ULL, 100000000ULL}) {
      for (std::int64_t amount = 0; amount < 3000; ++amount)
        ASSERT_EQ(detail::groupCents(i, amount, delta), exact(i, amount, delta)) << i << " " << amount << " " << delta;
      for (std::int64_t amount = 999999999; amount > 999997999; --amount)
        ASSERT_EQ(detail::groupCents(i, amount, delta), exact(i, amount, delta)) << i << " " << amount << " " << delta;
    }
  }
  Rng rng(1907);
  for (int n = 0; n < 1000000; ++n) {
    const auto i = static_cast<std::uint64_t>(rng.chance(10) ? rng.in(81920000000000, 819200000000000)
                                                             : rng.in(819200000000001, 100000000000000000));
    const std::int64_t amount = rng.in(0, 999999999);
    const auto delta = static_cast<std::uint64_t>(rng.chance(10) ? rng.in(0, 1000) : rng.in(0, 100000000));
    ASSERT_EQ(detail::groupCents(i, amount, delta), exact(i, amount, delta)) << i << " " << amount << " " << delta;
  }
}

// The search takes a trial as within the tolerance on the estimate alone when the bound allows, so the bound must
// hold for every schedule: rates from a thousandth of a percent (where the growth drifts furthest from the powers)
// to the top, amounts to ten million a period, up to 700 periods, with and without odd days.
TEST(RateEstimate, TheTrialsValueIsWithinTheBoundOfTheEstimate) {
  Rng rng(365);
  for (int n = 0; n < 20000; ++n) {
    std::vector<PaymentGroup> groups;
    std::int64_t periods = 0;
    const bool yearly = rng.chance(60);
    const std::int64_t count = rng.in(1, 59);
    const std::int64_t amount = rng.chance(10) ? rng.in(0, 999999999) : rng.in(1000, 999999);
    for (std::int64_t k = 0; k < count && periods < 700; ++k) {
      const std::int64_t p = yearly ? 12 : rng.chance(20) ? rng.in(0, 360) : rng.in(1, 12);
      // a level payment, a premium that falls a little a year, or anything
      const std::int64_t a = rng.chance(70) ? amount - k * rng.in(0, 100) : rng.in(0, 999999999);
      groups.push_back(PaymentGroup{Money::fromUnits(a < 0 ? 0 : a), p});
      periods += p;
    }
    const std::int64_t rateDraw = rng.in(1, 10);
    const std::int64_t rate = rateDraw == 1   ? rng.in(1, 500)
                              : rateDraw == 2 ? rng.in(30000, 99999)
                                              : rng.in(500, 30000);
    const UDecimal<2, 2> divisor = UDecimal<2, 2>::fromUnits(rng.chance(50) ? 1200 : 2607);
    const std::int64_t oddDays = rng.chance(50) ? 0 : rng.in(1, rng.chance(10) ? 99999 : 60);
    const auto estimate = estimatedValue(groups, Rate::fromUnits(rate), divisor, oddDays);
    ASSERT_TRUE(estimate) << "case " << n;
    const std::int64_t exact = presentValue(groups, Rate::fromUnits(rate), divisor, oddDays).units();
    const std::int64_t off = exact > estimate->cents ? exact - estimate->cents : estimate->cents - exact;
    ASSERT_LE(off, estimate->bound) << "case " << n << ": rate " << rate << ", " << groups.size() << " groups, "
                                    << oddDays << " odd days, exact " << exact << ", estimate " << estimate->cents;
  }
}

// The estimate is worth its cost only if it settles the usual loan's last trial: 30 years of 12 payments with a
// falling premium, 100,000.00 at 10.5 %, is bound within a dollar, odd days or none.
TEST(RateEstimate, TheUsualLoansBoundIsWithinADollar) {
  std::vector<PaymentGroup> groups;
  for (std::int64_t year = 0; year < 30; ++year)
    groups.push_back(PaymentGroup{Money::fromUnits(93474 - 60 * year), 12});
  for (const std::int64_t oddDays : {0, 45}) {
    const auto estimate = estimatedValue(groups, Rate::fromUnits(10750), UDecimal<2, 2>::fromUnits(1200), oddDays);
    ASSERT_TRUE(estimate);
    EXPECT_LT(estimate->bound, 100) << oddDays << " odd days";
    const std::int64_t exact =
        presentValue(groups, Rate::fromUnits(10750), UDecimal<2, 2>::fromUnits(1200), oddDays).units();
    EXPECT_LE(exact > estimate->cents ? exact - estimate->cents : estimate->cents - exact, estimate->bound);
  }
}

// No bound is worked out where the trial is not the usual one: no interest, a negative payment, no groups.
TEST(RateEstimate, GivesNoneWhereNoBoundIsWorkedOut) {
  const std::vector<PaymentGroup> level{PaymentGroup{Money::fromUnits(91474), 360}};
  const UDecimal<2, 2> monthly = UDecimal<2, 2>::fromUnits(1200);
  EXPECT_FALSE(estimatedValue(level, Rate::fromUnits(0), monthly, 0));
  EXPECT_FALSE(estimatedValue(level, Rate::fromUnits(-500), monthly, 0));
  EXPECT_FALSE(estimatedValue({PaymentGroup{Money::fromUnits(-1), 12}}, Rate::fromUnits(10500), monthly, 0));
  EXPECT_FALSE(estimatedValue({}, Rate::fromUnits(10500), monthly, 0));
  EXPECT_TRUE(estimatedValue(level, Rate::fromUnits(10500), monthly, 0));
}

}  // namespace
}  // namespace kv::engine
