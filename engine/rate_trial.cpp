#include "rate_trial.hpp"

#include "fit_work.hpp"

namespace kv::engine {

namespace {

constexpr int kFine = 19;  // the working decimals of the search
using Factor = SDecimal<9, 8>;

constexpr std::int64_t kCent8 = 100000000;                   // 10^8: growth and factors carry eight decimals
constexpr std::int64_t kTo8From19 = 100000000000;            // 10^11
constexpr std::int64_t kToCentsFrom19 = 100000000000000000;  // 10^17
const FitWork kOne19 = FitWork::of(pow10(19));
const FitWork kOne27 = FitWork::of(pow10(27));

struct Trial {
  Scaled i;          // periodic rate, 19 decimals
  FitWork inverse;   // 1 / i, 19 decimals, truncated
  FitWork growth;    // g raised so far, 8 decimals, never cut at the top
  std::int64_t multiplications = 0;
  Factor g;
  Factor previous;  // F0
  FitWork sum;      // the group values in cents
};

FitWork start(const Work& w, TrialForm form) { return form == TrialForm::Wide ? FitWork::wide(w) : FitWork::of(w); }

Trial startTrial(Rate rate, UDecimal<2, 2> rateDivisor, TrialForm form) {
  Trial t;
  // r / divisor / 100 in one cut at 19 decimals
  t.i = divide(work(rate), work(rateDivisor) * whole(100), kFine);
  assignRounded(t.g, Scaled{pow10(kFine), kFine} + t.i);
  t.growth = start(Work(t.g.units()), form);
  t.sum = start(Work(0), form);
  if (t.i.digits != 0) t.inverse = start(divide(whole(1), t.i, kFine).digits, form);
  return t;
}

// The growth factor continues the one chain of multiply-and-round steps.
void multiplyGrowth(Trial& t) { t.growth.multiplyRounded(t.g.units(), kCent8); }

// F = 1 - 1 / growth: the reciprocal at 19 decimals is 10^27 / its digits, F rounded to 8 decimals.
Factor factorOf(const Trial& t) {
  if (t.growth.isZero()) return Factor::fromUnits(100000000);
  const FitWork oneLess = kOne19 - kOne27 / t.growth;
  return Factor::fromUnits(divRounded(oneLess, kTo8From19).lowDigits(Factor::kModulus));
}

// One group of n periods at amount a, the periods valued so far becoming c.
void valueGroup(Trial& t, const PaymentGroup& group, std::int64_t c) {
  const std::int64_t m = c - 1 < 1 ? 1 : c - 1;
  for (; t.multiplications < m; ++t.multiplications) multiplyGrowth(t);
  const Factor f = factorOf(t);
  const FitWork amount(group.amount.units());
  if (t.i.digits == 0) {
    // no interest: the group is worth its payments
    t.sum = t.sum + amount * FitWork(group.periods);
  } else {
    const Factor delta = Factor::fromUnits(f.units() - t.previous.units());
    const FitWork perUnit = amount * t.inverse / 100;                    // 21 decimals cut to 19
    const FitWork value = perUnit * FitWork(delta.units()) / kCent8;          // 27 decimals cut to 19
    t.sum = t.sum + divRounded(value, kToCentsFrom19);
  }
  t.previous = f;
}

PresentValue discounted(const Trial& t, Rate rate, std::int64_t oddDays) {
  // no odd days: the discount factor is exactly 1
  if (oddDays == 0) return PresentValue::fromUnits(t.sum.lowDigits(PresentValue::kModulus));
  const Scaled sum{t.sum.work(), 2};
  const Scaled x = divide(work(rate) * whole(oddDays), whole(100 * 365), kFine);
  const Scaled onePlusX = Scaled{pow10(kFine), kFine} + x;
  if (onePlusX.digits == 0) return as<PresentValue>(sum);
  Factor factor;
  assignRounded(factor, divide(whole(1), onePlusX, kFine));
  PresentValue pv;
  assignRounded(pv, sum * work(factor));
  return pv;
}

}  // namespace

PresentValue presentValue(const std::vector<PaymentGroup>& groups, Rate rate, UDecimal<2, 2> rateDivisor,
                          std::int64_t oddDays, TrialForm form) {
  Trial t = startTrial(rate, rateDivisor, form);
  std::int64_t c = 0;
  for (const PaymentGroup& group : groups) {
    c += group.periods;
    valueGroup(t, group, c);
  }
  return discounted(t, rate, oddDays);
}

}  // namespace kv::engine
