#include "apr.hpp"

#include "rate_trial.hpp"
#include "services/date_request.hpp"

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

__extension__ typedef __int128 Wide;
constexpr Wide kOne16 = 10000000000000000;
constexpr Wide kOne19 = Wide(10000000000000000000ULL);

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

// Half away from zero, the divisor positive.
Wide roundedQuotient(Wide a, Wide d) {
  Wide q = a / d;
  const Wide r = a % d;
  if (2 * (r < 0 ? -r : r) >= d) q += a < 0 ? -1 : 1;
  return q;
}

// Magnitude reduced to `modulus`, sign kept: a rate or present value that lost its top digits.
std::int64_t lowDigits(Wide v, std::int64_t modulus) {
  const Wide mag = (v < 0 ? -v : v) % modulus;
  return static_cast<std::int64_t>(v < 0 ? -mag : mag);
}

}  // namespace

// Each value below is bounded by the record's sizes (amounts under 10^9 cents, rates under 10^5, present values
// under 10^18 cents), so every step fits 128 bits.
Rate searchRate(const AprSearch& s, const std::vector<PaymentGroup>& groups) {
  const Wide financed = s.financed.units();
  // noteRate x loanAmount / amountFinanced: the quotient and the product cut at 19 decimals, then rounded
  const Wide ratio = Wide(s.loanAmount.units()) * kOne19 / financed;
  const Wide first = Wide(s.noteRate.units()) * ratio / 1000;
  Rate rate = Rate::fromUnits(lowDigits(roundedQuotient(first, kOne16), Rate::kModulus));
  Rate previous = s.noteRate, previous2 = s.noteRate;
  // The value a step up is wanted only when the tolerance test fails, but formed beside the value at the rate it
  // costs far less than alone. A trial a few thousandths from the one before is most likely the last (a
  // thousandth is worth less than the tolerance on most loans): it forms the value at the rate alone, and the
  // one a step up afterwards should the test fail. Either way the values are the same.
  bool likelyLast = false;

  for (int trial = 1;; ++trial) {
    if (trial > kMaxTrials) return Rate::fromUnits(99999);
    Rate up = rate;
    addTo(up, kStep);
    std::array<PresentValue, 2> values;
    if (likelyLast) values[0] = presentValue(groups, rate, s.rateDivisor, s.oddDays);
    else values = presentValues(groups, {rate, up}, s.rateDivisor, s.oddDays);
    const PresentValue atRate = values[0];
    const std::int64_t gap = lowDigits(financed - atRate.units(), PresentValue::kModulus);
    if (gap < kTolerance.units() && -gap < kTolerance.units()) return rate;
    const PresentValue atRatePlusStep = likelyLast ? presentValue(groups, up, s.rateDivisor, s.oddDays) : values[1];
    const Wide slope = Wide(atRatePlusStep.units()) - atRate.units();
    if (slope == 0) return rate;
    // the quotient at 19 decimals; a tenth of it at 19 decimals is the step x 0.100 cut back to 19
    const Wide quotient = Wide(gap) * kOne19 / slope;
    const Wide tenth = quotient / 10;
    const Rate tried = rate;
    rate = Rate::fromUnits(lowDigits(roundedQuotient(Wide(rate.units()) * kOne16 + tenth, kOne16), Rate::kModulus));
    if (rate == previous || rate == previous2) return rate;
    likelyLast = rate.units() - tried.units() <= kNearTrial && tried.units() - rate.units() <= kNearTrial;
    previous2 = previous;
    previous = rate;
  }
}

Rate annualPercentageRate(const AprTerms& terms, const ScheduleResult& schedule, ServiceCalls& services) {
  const UDecimal<2, 2> rateDivisor = UDecimal<2, 2>::fromUnits(isBiweekly(terms.type) ? 2607 : 1200);
  const std::int64_t oddDays = oddDaysOf(terms, services);
  const std::vector<PaymentGroup> groups =
      schedule.totalExtra.units() > 0 ? rowGroups(schedule)
                                      : paymentGroups(terms, schedule, groupsOf(schedule, terms.insuranceBasis));
  Money financed = terms.loanAmount;
  subtractFrom(financed, terms.prepaidFinanceCharge);
  // nothing financed has no rate; no division is made
  if (financed.units() <= 0) return Rate{};
  return searchRate(AprSearch{terms.noteRate, terms.loanAmount, financed, rateDivisor, oddDays}, groups);
}

}  // namespace kv::engine
