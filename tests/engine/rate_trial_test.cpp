// The rate search's fast and wide forms are one set of steps; these tests hold them to the same figures.
#include "fit_work.hpp"
#include "rate_trial.hpp"

#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace kv::engine
