#include "apr.hpp"

#include "services/date_request.hpp"

#include <array>
#include <limits>
#include <vector>

namespace kv::engine {

namespace dq = services::date_request;

namespace {

constexpr int kFine = 19;       // the working decimals of the search
constexpr std::size_t kMaxGroups = 59;
constexpr int kMaxTrials = 400;
const Rate kStep = Rate::fromUnits(100);                 // 0.100 percentage points
const Money kTolerance = Money::fromUnits(500);          // 5.00

using Factor = SDecimal<9, 8>;
// Present values are sized nowhere; wide enough that no loan's can lose a digit (sums of up to 700 payments).
using PresentValue = SDecimal<16, 2>;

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

__extension__ typedef __int128 Wide;

// Most of a search fits 128 bits; every step checks, and a step that would not fit is done in Work instead.
bool mulFits(Wide a, Wide b, Wide& product) { return !__builtin_mul_overflow(a, b, &product); }

Wide divRounded(Wide a, Wide b) {
  Wide q = a / b;
  const Wide r = a % b;
  if (2 * (r < 0 ? -r : r) >= (b < 0 ? -b : b)) q += (a < 0) != (b < 0) ? -1 : 1;
  return q;
}

bool toWideExact(const Scaled& s, Wide& out) {
  if (s.digits > Work(std::numeric_limits<std::int64_t>::max()) * Work(std::numeric_limits<std::int64_t>::max()) ||
      s.digits < -Work(std::numeric_limits<std::int64_t>::max()) * Work(std::numeric_limits<std::int64_t>::max()))
    return false;
  out = s.digits.convert_to<Wide>();
  return true;
}

Scaled scaledOf(Wide w, int scale) {
  const bool negative = w < 0;
  __extension__ const unsigned __int128 mag = negative ? static_cast<unsigned __int128>(-w) : static_cast<unsigned __int128>(w);
  Work r = Work(static_cast<std::uint64_t>(mag >> 64));
  r <<= 64;
  r += Work(static_cast<std::uint64_t>(mag));
  return Scaled{negative ? Work(-r) : r, scale};
}

struct Trial {
  Scaled i;        // periodic rate, 19 decimals
  Scaled inverse;  // 1 / i, 19 decimals, truncated
  Wide inverseFast = 0;
  bool inverseFits = false;
  // g raised so far, 8 decimals, never cut at the top: in 128 bits while it fits, then in Work
  Wide growthFast = 0;
  bool growthWide = false;
  Scaled growth;
  std::int64_t multiplications = 0;
  Factor g;
  Factor previous;  // F0
  // the sum of the group values in cents; in Work only once a value needed Work
  std::int64_t sumCents = 0;
  Scaled sumWide = whole(0);
  bool sumIsWide = false;

  void add(const Scaled& cents) {
    if (!sumIsWide && cents.digits <= Work(std::numeric_limits<std::int64_t>::max() / 4) &&
        cents.digits >= Work(std::numeric_limits<std::int64_t>::min() / 4) &&
        !__builtin_add_overflow(sumCents, cents.digits.convert_to<std::int64_t>(), &sumCents)) {
      return;
    }
    if (!sumIsWide) sumWide = Scaled{Work(sumCents), 2};
    sumIsWide = true;
    sumWide = sumWide + cents;
  }
  void add(std::int64_t cents) {
    if (!sumIsWide && !__builtin_add_overflow(sumCents, cents, &sumCents)) return;
    add(Scaled{Work(cents), 2});
  }
  Scaled sum() const { return sumIsWide ? sumWide : Scaled{Work(sumCents), 2}; }
};

Trial startTrial(Rate rate, const UDecimal<2, 2>& rateDivisor) {
  Trial t;
  // r / divisor / 100 in one cut at 19 decimals
  t.i = divide(work(rate), work(rateDivisor) * whole(100), kFine);
  assignRounded(t.g, Scaled{pow10(kFine), kFine} + t.i);
  t.growthFast = t.g.units();
  if (t.i.digits != 0) {
    t.inverse = divide(whole(1), t.i, kFine);
    t.inverseFits = toWideExact(t.inverse, t.inverseFast);
  }
  return t;
}

void multiplyGrowth(Trial& t) {
  if (!t.growthWide) {
    // while the product stays in 64 bits, the division by a constant is a multiplication
    std::int64_t small;
    if (t.growthFast <= std::numeric_limits<std::int64_t>::max() &&
        !__builtin_mul_overflow(static_cast<std::int64_t>(t.growthFast), t.g.units(), &small) && small >= 0) {
      t.growthFast = (small + 50000000) / 100000000;
      return;
    }
    Wide product;
    if (mulFits(t.growthFast, t.g.units(), product)) {
      t.growthFast = divRounded(product, 100000000);
      return;
    }
    t.growthWide = true;
    t.growth = scaledOf(t.growthFast, 8);
  }
  t.growth = rescale(t.growth * work(t.g), 8, Rounding::HalfUp);
}

Factor factorOf(Trial& t) {
  Factor f;
  if (!t.growthWide) {
    if (t.growthFast == 0) return Factor::fromUnits(100000000);
    // 1 / growth at 19 decimals is 10^27 / its digits; F = 1 - that, rounded to 8 decimals
    const Wide reciprocal = static_cast<Wide>(pow10i(18)) * 1000000000 / t.growthFast;
    const Wide oneLess = static_cast<Wide>(pow10i(18)) * 10 - reciprocal;
    if (oneLess >= 0) {
      // below 10^19: the rounding is one unsigned 64-bit division
      const auto x = static_cast<std::uint64_t>(oneLess);
      return Factor::fromUnits(static_cast<std::int64_t>((x + 50000000000ULL) / 100000000000ULL));
    }
    assignRounded(f, scaledOf(oneLess, kFine));
    return f;
  }
  if (t.growth.digits == 0) return Factor::fromUnits(100000000);
  assignRounded(f, whole(1) - divide(whole(1), t.growth, kFine));
  return f;
}

void addGroupValue(Trial& t, const Money& amount, const Factor& f) {
  const Factor delta = Factor::fromUnits(f.units() - t.previous.units());
  Wide perUnit, product;
  if (t.inverseFits && mulFits(static_cast<Wide>(amount.units()), t.inverseFast, perUnit)) {
    perUnit /= 100;  // 21 decimals cut to 19
    if (mulFits(perUnit, static_cast<Wide>(delta.units()), product)) {
      const Wide value = product / 100000000;  // 27 decimals cut to 19
      const Wide cents = divRounded(value, static_cast<Wide>(pow10i(17)));
      if (cents <= std::numeric_limits<std::int64_t>::max() && cents >= std::numeric_limits<std::int64_t>::min()) {
        t.add(static_cast<std::int64_t>(cents));
        return;
      }
    }
  }
  const Scaled perUnitWide = rescale(work(amount) * t.inverse, kFine);
  t.add(rescale(rescale(perUnitWide * work(delta), kFine), 2, Rounding::HalfUp));
}

// One group of n periods at amount a, the periods valued so far becoming c.
void valueGroup(Trial& t, const Money& amount, std::int64_t n, std::int64_t c) {
  // the growth factor continues the one chain of multiply-and-round steps
  const std::int64_t m = c - 1 < 1 ? 1 : c - 1;
  for (; t.multiplications < m; ++t.multiplications) multiplyGrowth(t);
  const Factor f = factorOf(t);
  if (t.i.digits == 0) {
    // no interest: the group is worth its payments
    t.add(work(amount) * whole(n));
  } else {
    addGroupValue(t, amount, f);
  }
  t.previous = f;
}

PresentValue discounted(const Trial& t, Rate rate, std::int64_t oddDays) {
  const Scaled x = divide(work(rate) * whole(oddDays), whole(100 * 365), kFine);
  const Scaled onePlusX = Scaled{pow10(kFine), kFine} + x;
  if (onePlusX.digits == 0) return as<PresentValue>(t.sum());
  if (oddDays == 0 && !t.sumIsWide) return PresentValue::fromUnits(t.sumCents);  // the factor is exactly 1
  Factor factor;
  assignRounded(factor, divide(whole(1), onePlusX, kFine));
  PresentValue pv;
  assignRounded(pv, t.sum() * work(factor));
  return pv;
}

struct PresentValues {
  PresentValue atRate, atRatePlusStep;
};

PresentValues presentValues(const AprTerms& terms, const ScheduleResult& schedule, const std::vector<std::int64_t>& groups,
                            Rate rate, const UDecimal<2, 2>& rateDivisor, std::int64_t oddDays) {
  Rate up = rate;
  addTo(up, kStep);
  Trial a = startTrial(rate, rateDivisor);
  Trial b = startTrial(up, rateDivisor);
  const std::int64_t lastRow = isBiweekly(terms.type) ? kMaxPeriods : 360;
  std::int64_t p = 1, c = 0;
  for (std::int64_t n : groups) {
    const ScheduleRow row = schedule.row(p);
    Money amount = row.payment;
    addTo(amount, row.insurance);
    p = p + n > lastRow ? lastRow : p + n;
    c += n;
    valueGroup(a, amount, n, c);
    valueGroup(b, amount, n, c);
  }
  return {discounted(a, rate, oddDays), discounted(b, up, oddDays)};
}

Rate searchRate(const AprTerms& terms, const ScheduleResult& schedule, const std::vector<std::int64_t>& groups,
                Money financed, const UDecimal<2, 2>& rateDivisor, std::int64_t oddDays) {
  const Rate note = terms.noteRate;
  const Scaled ratio = divide(work(terms.loanAmount), work(financed), kFine);
  Rate rate;
  assignRounded(rate, rescale(work(note) * ratio, kFine));
  Rate previous = note, previous2 = note;

  for (int trial = 1;; ++trial) {
    if (trial > kMaxTrials) return Rate::fromUnits(99999);
    const PresentValues pv = presentValues(terms, schedule, groups, rate, rateDivisor, oddDays);
    PresentValue gap;
    assign(gap, work(financed) - work(pv.atRate));
    if (compare(gap, kTolerance) == std::strong_ordering::less && compare(-work(gap), work(kTolerance)) == std::strong_ordering::less)
      return rate;
    const Scaled slope = work(pv.atRatePlusStep) - work(pv.atRate);
    if (slope.digits == 0) return rate;
    const Scaled quotient = divide(work(gap), slope, kFine);
    const Scaled tenth = rescale(quotient * work(kStep), kFine);
    Rate next;
    assignRounded(next, work(rate) + tenth);
    rate = next;
    if (rate == previous || rate == previous2) return rate;
    previous2 = previous;
    previous = rate;
  }
}

}  // namespace

Rate annualPercentageRate(const AprTerms& terms, const ScheduleResult& schedule, ServiceCalls& services) {
  const UDecimal<2, 2> rateDivisor = UDecimal<2, 2>::fromUnits(isBiweekly(terms.type) ? 2607 : 1200);
  const std::int64_t oddDays = oddDaysOf(terms, services);
  const std::vector<std::int64_t> groups = groupsOf(schedule, terms.insuranceBasis);
  Money financed = terms.loanAmount;
  subtractFrom(financed, terms.prepaidFinanceCharge);
  // nothing financed has no rate; no division is made
  if (financed.units() <= 0) return Rate{};
  return searchRate(terms, schedule, groups, financed, rateDivisor, oddDays);
}

}  // namespace kv::engine
