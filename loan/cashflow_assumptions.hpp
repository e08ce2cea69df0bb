#pragma once
/// The assumptions a loan's cash flows are projected under: prepayment (a CPR or a PSA speed), defaults (a CDR)
/// with their loss severity and recovery lag, and the servicing fee; each percent a value or a vector by period,
/// turned into the monthly rates of every period once per scenario.

#include "decimal/decimal.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// A percent as given: 0 to 100 with six places (a CPR, a CDR, a severity, a fee a year).
using AssumptionPercent = UDecimal<3, 6>;
/// A PSA speed in percent of the standard ramp (100: 100 PSA), six places.
using PsaSpeed = UDecimal<4, 6>;
/// A month's share of the balance (the single monthly mortality, the monthly default rate), ten places.
using MonthlyFraction = UDecimal<1, 10>;

/// The places of a MonthlyFraction, the one rounding of 1 - (1 - x)^(1/12).
inline constexpr int kMonthlyPlaces = 10;

/// Period n's value is values[n - 1]; a vector shorter than the projection carries its last value on, and an
/// empty one is 0.
template <class T>
struct Curve {
  std::vector<T> values;
};

using PercentCurve = Curve<AssumptionPercent>;

/// One scenario: a CPR or a PSA speed (exactly one of them), a CDR, the severity of a default's loss, the months
/// from a default to its recovery, and the servicing fee a year on the balance. A curve left empty is 0 %.
struct Scenario {
  PercentCurve cpr;
  Curve<PsaSpeed> psa;
  PercentCurve cdr, severity, fee;
  int lag = 0;
};

/// The longest recovery lag, in months.
inline constexpr int kMostLag = 360;

/// A refused assumption: the scenario's term ("cpr", "psa", "cdr", "severity", "lag", "fee", "price") and why.
struct AssumptionError {
  std::string term;
  std::string message;
};

/// The monthly share of an annual rate given exactly as units / 10^scale percent, 0 to 100:
/// 1 - (1 - x / 100)^(1/12), rounded half away from zero to ten places from the exact twelfth root.
MonthlyFraction monthlyOfAnnual(std::int64_t units, int scale);

/// The annual CPR of a PSA speed in month `age` (1 on): 0.2 % a month up to 6 % in month 30, times the speed;
/// exact, in units of 10^-9 percent.
std::int64_t psaCprUnits(const PsaSpeed& speed, int age);

/// A scenario's rates, period by period from 1, for the periods it was made for; the last period's rates hold
/// on past them.
struct ScenarioRates {
  std::vector<MonthlyFraction> smm;  ///< the single monthly mortality of each period
  std::vector<MonthlyFraction> mdr;  ///< the monthly default rate
  std::vector<AssumptionPercent> severity;
  std::vector<AssumptionPercent> fee;  ///< percent a year
  int lag = 0;
  MonthlyFraction smmAt(int period) const { return smm[index(period, smm.size())]; }
  MonthlyFraction mdrAt(int period) const { return mdr[index(period, mdr.size())]; }
  AssumptionPercent severityAt(int period) const { return severity[index(period, severity.size())]; }
  AssumptionPercent feeAt(int period) const { return fee[index(period, fee.size())]; }

 private:
  static std::size_t index(int period, std::size_t size) {
    return period <= static_cast<int>(size) ? static_cast<std::size_t>(period - 1) : size - 1;
  }
};

/// The scenario checked and its rates made for periods 1 to `periods` (a PSA ramp by loan age from period 1):
/// every percent 0 to 100 (a PSA speed's CPR too), a CPR or a PSA speed but not both, the lag 0 to kMostLag.
/// An error names the first term refused.
std::optional<AssumptionError> scenarioRates(const Scenario& scenario, int periods, ScenarioRates& rates);

}  // namespace kv::loan
