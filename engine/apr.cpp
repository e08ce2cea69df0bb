#include "apr.hpp"

#include "kernels.hpp"
#include "narrow_division.hpp"
#include "rate_estimate.hpp"
#include "rate_trial.hpp"
#include "services/date_request.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace kv::engine {

namespace dq = services::date_request;

namespace {

constexpr std::size_t kMaxGroups = 59;
constexpr int kMaxTrials = 400;
const Rate kStep = Rate::fromUnits(100);         // 0.100 percentage points
const Money kTolerance = Money::fromUnits(500);  // 5.00
constexpr std::int64_t kNearTrial = 10;          // 0.010 percentage points

constexpr Int128 kOne16 = 10000000000000000;
constexpr Int128 kOne18 = 1000000000000000000;
constexpr Int128 kOne19 = Int128(10000000000000000000ULL);

bool isSixDigits(const std::array<char, 6>& s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::int64_t oddDaysOf(const AprTerms& terms, ServiceCalls& services) {
  std::array<unsigned char, dq::kSize> dates{};
  const Bytes d(dates);
  const std::string_view from(terms.dateFrom.data(), terms.dateFrom.size());
  const std::string_view to(terms.dateTo.data(), terms.dateTo.size());
  writeText(d, TextField{dq::firstDate.info}, isSixDigits(terms.dateFrom) ? from : "000000");
  writeText(d, TextField{dq::secondDate.info}, isSixDigits(terms.dateTo) ? to : "000000");
  writeText(d, TextField{dq::dayCount.info}, "00000");
  writeChar(d, dq::status, ' ');
  if (read(ConstBytes(d), dq::firstDate).isZero() || read(ConstBytes(d), dq::secondDate).isZero()) return 0;
  if (!services.call(Service::Dates, d)) return 0;
  if (readChar(ConstBytes(d), dq::status) == dq::kInvalidDate) return 0;
  const std::int64_t count = read(ConstBytes(d), dq::dayCount).units();
  return count > 30 ? count - 30 : 0;
}

std::vector<std::int64_t> groupsOf(const ScheduleResult& schedule, char basis) {
  std::vector<std::int64_t> groups;
  groups.reserve(kMaxGroups);  // one allocation, not one for each doubling
  const auto append = [&](std::int64_t n) {
    if (groups.size() < kMaxGroups) groups.push_back(n);
    else groups.back() = n;
  };
  const bool yearly = basis == 'F' || basis == 'A';
  for (const StreamRow& row : schedule.stream) {
    std::int64_t count = row.count.units();
    if (count <= 0) break;
    if (yearly) {
      for (; count >= 12; count -= 12) append(12);
    }
    if (count > 0) append(count);
  }
  return groups;
}

// The payment of each group is that of the group's first period, read where the schedule has it.
std::vector<PaymentGroup> paymentGroups(const AprTerms& terms, const ScheduleResult& schedule,
                                        const std::vector<std::int64_t>& counts) {
  std::vector<PaymentGroup> groups;
  groups.reserve(counts.size());
  const std::int64_t lastRow = isBiweekly(terms.type) ? kMaxPeriods : 360;
  std::int64_t p = 1;
  for (std::int64_t n : counts) {
    const ScheduleRow row = schedule.row(p);
    Money amount = row.payment;
    addTo(amount, row.insurance);
    groups.push_back(PaymentGroup{amount, n});
    p = p + n > lastRow ? lastRow : p + n;
  }
  return groups;
}

// With extra payments the payments differ period by period: each run of equal amounts (payment, premium and
// extra) as the rows have them.
std::vector<PaymentGroup> rowGroups(const ScheduleResult& schedule) {
  std::vector<PaymentGroup> groups;
  for (const ScheduleRow& row : schedule.rows) {
    Money amount = row.payment;
    addTo(amount, row.insurance);
    addTo(amount, row.extra);
    if (!groups.empty() && groups.back().amount == amount) ++groups.back().periods;
    else groups.push_back(PaymentGroup{amount, 1});
  }
  return groups;
}

// a / d truncated toward zero as C++ divides, in the processor's divider when d fits 64 bits: the library's
// 128-bit division is a loop, and a search takes a dozen divisions a trial.
Int128 quotientOf(Int128 a, Int128 d) {
  const auto ma = static_cast<UInt128>(a < 0 ? -a : a);
  const auto md = static_cast<UInt128>(d < 0 ? -d : d);
  if ((md >> 64) != 0) return a / d;
  const auto q = static_cast<Int128>(narrow::wideQuotient(ma, static_cast<narrow::U64>(md)));
  return (a < 0) != (d < 0) ? -q : q;
}

// Half away from zero, the divisor positive, in the processor's divider.
Int128 roundedQuotient(Int128 a, Int128 d) { return kv::roundedQuotient(a, d, quotientOf); }

// Magnitude reduced to `modulus`, sign kept: a rate or present value that lost its top digits.
std::int64_t lowDigits(Int128 v, std::int64_t modulus) {
  if (v < modulus && v > -modulus) return static_cast<std::int64_t>(v);
  const Int128 mag = (v < 0 ? -v : v) % modulus;
  return static_cast<std::int64_t>(v < 0 ? -mag : mag);
}

// A trial's present value as far as it is known: exactly (lo == hi), or within the bound of an estimate.
struct ValueRange {
  Int128 lo = 0;
  Int128 hi = 0;
};

ValueRange exactly(PresentValue v) { return ValueRange{v.units(), v.units()}; }

// The trials' present values, estimated first and worked out to the cent only when a step asks for it. The value
// a step up is wanted only when the tolerance test fails, but formed beside the value at the rate it costs far less
// than alone, so it is kept for the step that may follow.
class TrialValues {
 public:
  TrialValues(const AprSearch& s, const std::vector<PaymentGroup>& groups) : s_(s), groups_(groups) {}

  // The exact value where it is known, else the estimate's range (the exact value where there is none, or the
  // range would reach values whose gap to the amount financed loses digits). The estimate a step up is formed
  // beside it, and kept for the step that may follow.
  ValueRange estimated(Rate rate) {
    if (const Known* k = find(rate)) return exactly(k->value);
    // the estimates bound the level schedules' rule only
    if (!usesKernels(s_.forms) || s_.first == FirstPeriod::Own) return exact(rate, false);
    std::optional<EstimatedValue> estimate;
    if (estimatedUp_ && upRate_ == rate) {
      estimate = estimatedUp_;
    } else {
      Rate up = rate;
      addTo(up, kStep);
      const auto both = estimatedValues(groups_, {rate, up}, s_.rateDivisor, s_.oddDays);
      estimate = both[0];
      estimatedUp_ = both[1];
      upRate_ = up;
    }
    if (!estimate || estimate->cents + estimate->bound > kOne16) return exact(rate, false);
    return ValueRange{Int128(estimate->cents) - estimate->bound, Int128(estimate->cents) + estimate->bound};
  }

  ValueRange exact(Rate rate, bool withStepUp) {
    if (const Known* k = find(rate)) return exactly(k->value);
    if (!withStepUp)
      return remember(rate,
                      presentValue(groups_, rate, s_.rateDivisor, s_.oddDays, TrialForm::Fit, s_.first, s_.forms));
    Rate up = rate;
    addTo(up, kStep);
    const std::array<PresentValue, 2> values =
        presentValues(groups_, {rate, up}, s_.rateDivisor, s_.oddDays, s_.first, s_.forms);
    remember(up, values[1]);
    return remember(rate, values[0]);
  }

 private:
  struct Known {
    bool valid = false;
    Rate rate;
    PresentValue value;
  };

  const Known* find(Rate rate) const {
    for (const Known& k : known_)
      if (k.valid && k.rate == rate) return &k;
    return nullptr;
  }

  ValueRange remember(Rate rate, PresentValue value) {
    known_[next_] = Known{true, rate, value};
    next_ = (next_ + 1) % known_.size();
    return exactly(value);
  }

  const AprSearch& s_;
  const std::vector<PaymentGroup>& groups_;
  std::array<Known, 2> known_{};  // the last two values worked out: a rate and the one a step up
  std::size_t next_ = 0;
  std::optional<EstimatedValue> estimatedUp_;  // the estimate at upRate_, formed beside the one below it
  Rate upRate_;
};

enum class Settled { Within, Outside, Unsure };

// The gap between the amount financed and a present value, as the search takes it (digits past PresentValue's
// size dropped). The estimates' ranges stay far below that size, so over a range the gap is monotone.
Int128 gapTo(Int128 financed, Int128 value) { return lowDigits(financed - value, PresentValue::kModulus); }

// The tolerance test on every value the range holds.
Settled toleranceTest(Int128 financed, ValueRange v) {
  const Int128 gapLo = gapTo(financed, v.hi), gapHi = gapTo(financed, v.lo);
  const Int128 t = kTolerance.units();
  if (gapLo > -t && gapHi < t) return Settled::Within;
  if (gapHi <= -t || gapLo >= t) return Settled::Outside;
  return Settled::Unsure;
}

// The test of what a thousandth of a point moves: the gap below the value's change a 0.001 point, |slope| / 100
// (100 x |gap| < |slope|, so no cut is made), on every value the ranges hold. On a small or short loan a whole point
// moves the value by a few dollars, and 5.00 alone would stop the search far from the rate.
Settled thousandthTest(Int128 financed, ValueRange atRate, ValueRange atUp) {
  const Int128 slopeLo = atUp.lo - atRate.hi, slopeHi = atUp.hi - atRate.lo;
  const auto magnitude = [](Int128 v) { return v < 0 ? -v : v; };
  Int128 leastSlope = 0, mostSlope = std::max(magnitude(slopeLo), magnitude(slopeHi));
  if (slopeLo > 0) leastSlope = slopeLo;
  else if (slopeHi < 0) leastSlope = -slopeHi;
  const Int128 gapLo = gapTo(financed, atRate.hi), gapHi = gapTo(financed, atRate.lo);
  const Int128 mostGap = std::max(magnitude(gapLo), magnitude(gapHi));
  const Int128 leastGap = gapLo <= 0 && gapHi >= 0 ? 0 : std::min(magnitude(gapLo), magnitude(gapHi));
  if (100 * mostGap < leastSlope) return Settled::Within;
  if (100 * leastGap >= mostSlope) return Settled::Outside;
  return Settled::Unsure;
}

// The next trial's rate from the gap and the slope, each cut where the steps name it: rate + 0.100 x gap / slope,
// the quotient at 19 decimals and a tenth of it at 19 (together gap x 10^18 / slope, truncated: truncating twice
// toward zero is truncating once), rounded to the rate's three. Both cuts are monotone in gap / slope, so over
// ranges the least and greatest rates come from the corners; the step is settled when they agree (none when they
// do not, or the slope may be 0). A slope of exactly 0 ends the search at the rate.
struct Step {
  bool flat = false;
  Rate next;
};

std::optional<Step> nextStep(Int128 financed, Rate rate, ValueRange atRate, ValueRange atUp) {
  const Int128 slopeLo = atUp.lo - atRate.hi, slopeHi = atUp.hi - atRate.lo;
  if (slopeLo <= 0 && slopeHi >= 0) {
    if (slopeLo == 0 && slopeHi == 0) return Step{true, rate};
    return std::nullopt;
  }
  const Int128 gapLo = gapTo(financed, atRate.hi), gapHi = gapTo(financed, atRate.lo);
  Int128 least = quotientOf(gapLo * kOne18, slopeLo), most = least;
  if (gapLo != gapHi || slopeLo != slopeHi) {
    for (const Int128 tenth : {quotientOf(gapLo * kOne18, slopeHi), quotientOf(gapHi * kOne18, slopeLo),
                               quotientOf(gapHi * kOne18, slopeHi)}) {
      least = tenth < least ? tenth : least;
      most = tenth > most ? tenth : most;
    }
  }
  const Int128 v = roundedQuotient(Int128(rate.units()) * kOne16 + least, kOne16);
  if (most != least && roundedQuotient(Int128(rate.units()) * kOne16 + most, kOne16) != v) return std::nullopt;
  return Step{false, Rate::fromUnits(lowDigits(v, Rate::kModulus))};
}

}  // namespace

// Each value below is bounded by the record's sizes (amounts under 10^9 cents, rates under 10^5, present values
// under 10^18 cents), so every step fits 128 bits. A step is taken on the estimates of the values it reads when
// their bounds settle it, the same step as on the exact values; else on the exact values.
Rate searchRate(const AprSearch& s, const std::vector<PaymentGroup>& groups) {
  const Int128 financed = s.financed.units();
  // noteRate x loanAmount / amountFinanced: the quotient and the product cut at 19 decimals, then rounded
  const Int128 ratio = Int128(s.loanAmount.units()) * kOne19 / financed;
  const Int128 first = Int128(s.noteRate.units()) * ratio / 1000;
  Rate rate = Rate::fromUnits(lowDigits(roundedQuotient(first, kOne16), Rate::kModulus));
  Rate previous = s.noteRate, previous2 = s.noteRate;
  TrialValues values(s, groups);
  // A trial a few thousandths from the one before is most likely the last (a thousandth is worth less than the
  // tolerance on most loans): its exact value, when one is wanted, is formed alone.
  bool likelyLast = false;
  // the rates tried whose value came within 5.00 but not within what a thousandth moves it
  std::vector<Rate> within;  // empty on most loans: nothing allocated

  for (int trial = 1;; ++trial) {
    // a value too coarse for its slope (a few dollars at a high rate) can keep the steps from settling: the first
    // rate within 5.00 stands, as it did before a thousandth was asked for
    if (trial > kMaxTrials) return within.empty() ? Rate::fromUnits(99999) : within.front();
    Rate up = rate;
    addTo(up, kStep);
    ValueRange atRate = values.estimated(rate);
    Settled test = toleranceTest(financed, atRate);
    if (test == Settled::Unsure) {
      atRate = values.exact(rate, !likelyLast);
      test = toleranceTest(financed, atRate);
    }
    if (test == Settled::Within) {
      Settled fine = thousandthTest(financed, atRate, values.estimated(up));
      if (fine == Settled::Unsure) {
        atRate = values.exact(rate, true);
        fine = thousandthTest(financed, atRate, values.exact(up, false));
      }
      if (fine == Settled::Within) return rate;
      within.push_back(rate);
    }
    std::optional<Step> step = nextStep(financed, rate, atRate, values.estimated(up));
    if (!step) {
      atRate = values.exact(rate, true);  // before the value a step up, which it forms beside its own
      step = nextStep(financed, rate, atRate, values.exact(up, false));
    }
    if (step->flat) return rate;
    const Rate tried = rate;
    rate = step->next;
    if (rate == previous || rate == previous2) return rate;
    // within 5.00, the value in cents can hold the steps in a longer round of neighbouring rates
    if (std::find(within.begin(), within.end(), rate) != within.end()) return rate;
    likelyLast = rate.units() - tried.units() <= kNearTrial && tried.units() - rate.units() <= kNearTrial;
    previous2 = previous;
    previous = rate;
  }
}

Rate annualPercentageRate(const AprTerms& terms, const ScheduleResult& schedule, ServiceCalls& services) {
  const UDecimal<2, 2> rateDivisor = UDecimal<2, 2>::fromUnits(isBiweekly(terms.type) ? 2607 : 1200);
  const std::int64_t oddDays = oddDaysOf(terms, services);
  const bool extras = schedule.totalExtra.units() > 0;
  const std::vector<PaymentGroup> groups =
      extras ? rowGroups(schedule) : paymentGroups(terms, schedule, groupsOf(schedule, terms.insuranceBasis));
  Money financed = terms.loanAmount;
  subtractFrom(financed, terms.prepaidFinanceCharge);
  // nothing financed has no rate; no division is made
  if (financed.units() <= 0) return Rate{};
  return searchRate(AprSearch{terms.noteRate, terms.loanAmount, financed, rateDivisor, oddDays,
                              extras ? FirstPeriod::Own : FirstPeriod::Squared, terms.forms},
                    groups);
}

}  // namespace kv::engine
