// The rate search in 128 bits against the same steps in Work, as the search was first written, on random
// amounts, charges, rates and payment groups: the rates must come out the same.
#include "apr.hpp"

#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace kv::engine {
namespace {

using testing::Rng;

// Every step in Work on the exact present value of every trial, each cut where the search names it.
Rate referenceSearch(const AprSearch& s, const std::vector<PaymentGroup>& groups, TrialForm form = TrialForm::Wide) {
  constexpr int kFine = 19;
  const Rate step = Rate::fromUnits(100);
  const Money tolerance = Money::fromUnits(500);
  const Scaled ratio = divide(work(s.loanAmount), work(s.financed), kFine);
  Rate rate;
  assignRounded(rate, rescale(work(s.noteRate) * ratio, kFine));
  Rate previous = s.noteRate, previous2 = s.noteRate;
  std::vector<Rate> within;  // within 5.00, not within a thousandth
  for (int trial = 1;; ++trial) {
    if (trial > 400) return within.empty() ? Rate::fromUnits(99999) : within.front();
    Rate up = rate;
    addTo(up, step);
    const PresentValue atRate = presentValue(groups, rate, s.rateDivisor, s.oddDays, form);
    const PresentValue atUp = presentValue(groups, up, s.rateDivisor, s.oddDays, form);
    PresentValue gap;
    assign(gap, work(s.financed) - work(atRate));
    const Scaled slope = work(atUp) - work(atRate);
    // within 5.00 and within what a thousandth of a point moves the value, |slope| / 100
    const Work gapCents = abs(work(gap).digits), slopeCents = abs(slope.digits);
    if (compare(gap, tolerance) == std::strong_ordering::less &&
        compare(-work(gap), work(tolerance)) == std::strong_ordering::less) {
      if (gapCents * 100 < slopeCents) return rate;
      within.push_back(rate);
    }
    if (slope.digits == 0) return rate;
    const Scaled tenth = rescale(divide(work(gap), slope, kFine) * work(step), kFine);
    assignRounded(rate, work(rate) + tenth);
    if (rate == previous || rate == previous2) return rate;
    if (std::find(within.begin(), within.end(), rate) != within.end()) return rate;
    previous2 = previous;
    previous = rate;
  }
}

// Level payments split as a schedule splits them, with now and then a step, a large charge, a negative or tiny
// figure, an odd-days discount, or a bi-weekly divisor.
TEST(AprSearch, GivesTheRateOfTheSearchInWork) {
  Rng rng(1755);
  for (int n = 0; n < 1000; ++n) {
    const std::int64_t draw = rng.in(1, 20);
    const std::int64_t amount = draw == 1 ? rng.in(-999999999, 999999999) : rng.in(100000, 999999999);
    const std::int64_t size = amount < 0 ? -amount : amount;
    const std::int64_t charge = draw == 2 ? rng.in(0, size) : rng.in(0, size / 20 + 1);
    const std::int64_t note = draw == 3 ? rng.in(-99999, 99999) : draw == 4 ? rng.in(1, 50) : rng.in(500, 20000);
    const std::int64_t periods = rng.in(1, 700);
    std::int64_t payment = amount / periods + rng.in(0, size / 100 / periods + 2) + 1;
    if (draw == 5) payment = rng.in(-99999999, 999999999);
    std::vector<PaymentGroup> groups;
    for (std::int64_t left = periods; left > 0 && groups.size() < 59;) {
      const std::int64_t count = left < 12 ? left : rng.in(1, 6) == 1 ? rng.in(1, left) : 12;
      const std::int64_t change = (payment < 0 ? -payment : payment) / 10 + 1;
      if (rng.in(1, 15) == 1) payment += rng.in(-change, change);
      groups.push_back(PaymentGroup{Money::fromUnits(payment), count});
      left -= count;
    }
    const AprSearch s{
        Rate::fromUnits(note), Money::fromUnits(amount), Money::fromUnits(std::max<std::int64_t>(1, amount - charge)),
        UDecimal<2, 2>::fromUnits(rng.in(0, 3) == 0 ? 2607 : 1200), rng.in(0, 2) == 0 ? rng.in(1, 400) : 0};
    ASSERT_EQ(searchRate(s, groups), referenceSearch(s, groups))
        << "case " << n << ": note " << note << ", amount " << amount << ", financed " << s.financed.units() << ", "
        << groups.size() << " groups of " << payment << ", " << s.oddDays << " odd days";
  }
}

// The search steps on estimates where their bounds settle a step, so the steps that come out within a few cents
// of a decision matter most: an amount financed that puts the value at some rate near the tolerance's edge (or a
// rounding of the next rate near a half), on schedules from a year to 700 periods, yearly groups or not.
TEST(AprSearch, GivesTheSameRateWhereTheEstimatesSitOnAnEdge) {
  Rng rng(2026);
  for (int n = 0; n < 8000; ++n) {
    const std::int64_t payment = rng.chance(10) ? rng.in(1, 99999999) : rng.in(5000, 500000);
    const std::int64_t periods = rng.in(12, 700);
    const bool yearly = rng.chance(70);
    std::vector<PaymentGroup> groups;
    std::int64_t amount = payment;
    for (std::int64_t left = periods; left > 0 && groups.size() < 59;) {
      const std::int64_t count = yearly ? std::min<std::int64_t>(12, left) : rng.in(1, left);
      groups.push_back(PaymentGroup{Money::fromUnits(amount), count});
      amount -= rng.in(0, amount / 500 + 1);
      left -= count;
    }
    const UDecimal<2, 2> divisor = UDecimal<2, 2>::fromUnits(rng.chance(25) ? 2607 : 1200);
    const std::int64_t oddDays = rng.chance(30) ? rng.in(1, 60) : 0;
    const Rate at = Rate::fromUnits(rng.in(100, 25000));
    const std::int64_t edge = rng.chance(50) ? rng.in(480, 520) : rng.in(-520, -480);
    const std::int64_t financed =
        std::max<std::int64_t>(1, presentValue(groups, at, divisor, oddDays).units() + (rng.chance(80) ? edge : 0));
    const std::int64_t loan = rng.chance(50) ? financed : financed + rng.in(0, financed / 10);
    const AprSearch s{Rate::fromUnits(at.units() + rng.in(-300, 300)), Money::fromUnits(loan),
                      Money::fromUnits(financed), divisor, oddDays};
    ASSERT_EQ(searchRate(s, groups), referenceSearch(s, groups, TrialForm::Fit))
        << "case " << n << ": at " << at.units() << ", financed " << financed << ", loan " << loan << ", "
        << groups.size() << " groups of " << payment << ", " << oddDays << " odd days";
  }
}

}  // namespace
}  // namespace kv::engine
