#include "loan/cashflow_assumptions.hpp"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cassert>
#include <map>

namespace kv::loan {

namespace {

using Big = boost::multiprecision::cpp_int;

Big pow10Big(int k) {
  Big r = 1;
  for (int i = 0; i < k; ++i) r *= 10;
  return r;
}

// floor(x^(1/12)) by Newton's step from above, which falls monotonically onto the floor root
Big twelfthRoot(const Big& x) {
  if (x < 2) return x;
  Big r = 1;
  while (boost::multiprecision::pow(r, 12) <= x) r *= 10;  // a first value above the root
  for (;;) {
    const Big next = (11 * r + x / boost::multiprecision::pow(r, 11)) / 12;
    if (next >= r) return r;
    r = next;
  }
}

// the places the root is taken to: one beyond the result's, so that its last digit can be rounded
constexpr int kRootPlaces = kMonthlyPlaces + 1;

template <class T>
const T& valueAt(const std::vector<T>& values, int period) {
  return values[static_cast<std::size_t>(std::min(period, static_cast<int>(values.size())) - 1)];
}

std::optional<AssumptionError> checkPercents(const PercentCurve& curve, const char* term) {
  for (const AssumptionPercent& p : curve.values)
    if (p.units() > 100 * pow10i(AssumptionPercent::kFracDigits)) return AssumptionError{term, "must be 0 to 100 %"};
  return std::nullopt;
}

}  // namespace

MonthlyFraction monthlyOfAnnual(std::int64_t units, int scale) {
  assert(units >= 0 && scale >= 0 && scale + 2 <= 12 * kRootPlaces);
  const Big whole = pow10Big(scale + 2);  // 100 % in the given units
  assert(units <= whole);
  // (1 - x)^(1/12) * 10^11 = ((10^(scale + 2) - units) * 10^(132 - scale - 2))^(1/12)
  const Big survivors = (whole - Big(units)) * pow10Big(12 * kRootPlaces - scale - 2);
  const Big root = twelfthRoot(survivors);
  const bool exact = boost::multiprecision::pow(root, 12) == survivors;
  // 1 - root at eleven places is at most one unit above the exact share; halves round up
  const Big share = pow10Big(kRootPlaces) - root;
  const Big rounded = (share + (exact ? 5 : 4)) / 10;
  return MonthlyFraction::fromUnitsInRange(static_cast<std::int64_t>(rounded));
}

std::int64_t psaCprUnits(const PsaSpeed& speed, int age) {
  // speed% * 0.2 % * min(age, 30) = speed units * 2 * months at 10^-9 percent
  return speed.units() * 2 * std::min(std::max(age, 1), 30);
}

std::optional<AssumptionError> scenarioRates(const Scenario& s, int periods, ScenarioRates& rates) {
  assert(periods >= 1);
  if (!s.cpr.values.empty() && !s.psa.values.empty()) return AssumptionError{"psa", "cannot be given with cpr"};
  for (const auto& [curve, term] :
       {std::pair{&s.cpr, "cpr"}, {&s.cdr, "cdr"}, {&s.severity, "severity"}, {&s.fee, "fee"}})
    if (auto e = checkPercents(*curve, term)) return e;
  if (s.lag < 0 || s.lag > kMostLag) return AssumptionError{"lag", "must be 0 to 360 months"};

  // each distinct annual rate's twelfth root is taken once
  std::map<std::pair<std::int64_t, int>, MonthlyFraction> monthly;
  const auto monthlyOf = [&](std::int64_t units, int scale) {
    auto [at, added] = monthly.try_emplace({units, scale});
    if (added) at->second = monthlyOfAnnual(units, scale);
    return at->second;
  };
  const auto lengthOf = [&](std::size_t n) { return std::clamp(static_cast<int>(n), 1, periods); };

  rates = ScenarioRates{};
  rates.lag = s.lag;
  if (!s.psa.values.empty()) {
    // the ramp moves every month up to its 30th, and a speed vector moves with it
    const int n = lengthOf(std::max<std::size_t>(s.psa.values.size(), 30));
    for (int period = 1; period <= n; ++period) {
      const std::int64_t cpr = psaCprUnits(valueAt(s.psa.values, period), period);
      if (cpr > 100 * pow10i(9))
        return AssumptionError{"psa", "gives a CPR above 100 % in month " + std::to_string(period)};
      rates.smm.push_back(monthlyOf(cpr, 9));
    }
  } else {
    const PercentCurve& cpr = s.cpr;
    for (int period = 1; period <= lengthOf(cpr.values.size()); ++period)
      rates.smm.push_back(cpr.values.empty()
                              ? MonthlyFraction{}
                              : monthlyOf(valueAt(cpr.values, period).units(), AssumptionPercent::kFracDigits));
  }
  for (int period = 1; period <= lengthOf(s.cdr.values.size()); ++period)
    rates.mdr.push_back(s.cdr.values.empty()
                            ? MonthlyFraction{}
                            : monthlyOf(valueAt(s.cdr.values, period).units(), AssumptionPercent::kFracDigits));
  const auto copied = [&](const PercentCurve& c) {
    std::vector<AssumptionPercent> v(
        c.values.begin(),
        c.values.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(c.values.size()), periods));
    if (v.empty()) v.push_back(AssumptionPercent{});
    return v;
  };
  rates.severity = copied(s.severity);
  rates.fee = copied(s.fee);
  return std::nullopt;
}

}  // namespace kv::loan
