#pragma once
/// Mortgage insurance: the premium of each period by its basis, the rate rows, and the yearly levelling.

#include "period_formulas.hpp"
#include "schedule_run.hpp"

namespace kv::engine {

/// Premium on `amount` at a yearly rate: amount x rate / 1200, rounded half up to cents.
inline Premium premiumOn(Money amount, InsuranceRate rate) {
  return Premium::fromUnits(formulas::signedPremium(amount.units(), rate.units()));  // six decimals, below 10^14
}

class Insurance {
 public:
  Insurance(char basis, const std::array<InsuranceRow, kInsuranceRows>& rows, Money originalAmount)
      : basis_(basis), rows_(rows), originalAmount_(originalAmount) {}

  /// The period passes the end of the rate row in force: the next row with periods, or none.
  bool rowEnds(std::int64_t period) const { return period > rowEnd_.units(); }
  bool rowEnds(const ScheduleRun& run) const { return rowEnds(run.period.units()); }
  /// The last period of the rate row in force.
  std::int64_t rowEnd() const { return rowEnd_.units(); }
  /// The premium is the one on the balance each period ("F"): premiumOn(balance, rate()).
  bool onBalance() const { return basis_ == 'F'; }
  /// The premium is the same every period of a rate row: none (" ") or on the original amount ("L").
  bool constantPremium() const { return basis_ == ' ' || basis_ == 'L'; }
  /// Basis "A": the premium stays the one in force until it is taken again on the balance.
  bool yearlyPremium() const { return basis_ == 'A'; }
  /// Basis "A": the last period after `period` before the premium is taken again on the balance.
  std::int64_t yearlyPremiumUntil(std::int64_t period) const { return period + 12 - annualCounter_; }
  /// Basis "A": `periods` periods kept the premium in force, as otherPremium() counts them.
  void keptYearlyPremium(std::int64_t periods) {
    annualCounter_ = static_cast<std::uint16_t>(annualCounter_ + periods);
  }
  InsuranceRate rate() const { return rate_; }
  void nextRow(ScheduleRun& run);
  /// The premium of a period that starts at `balance`; `current` is the premium in force.
  Premium premiumFor(Money balance, Premium current) {
    // the premium on the balance is most loans' and is worked out in place; the other bases call out
    return basis_ == 'F' ? premiumOn(balance, rate_) : otherPremium(balance, current);
  }
  /// The period's premium into `run.premium`.
  void premium(ScheduleRun& run) { run.premium = premiumFor(run.balance, run.premium); }
  /// Notes the premium written in the period's row and its stream row; true when a year full of premiums on
  /// "F" or "A" is to be levelled now.
  bool recordPeriod(Months streamRow, Premium written) {
    ++yearPosition_;
    yearStreamRows_[yearPosition_ - 1u] = streamRow;
    yearPremiums_[yearPosition_ - 1u] = written;
    yearSum_ = (yearPosition_ == 1 ? 0 : yearSum_) + written.units();
    if (yearPosition_ < 12) return false;
    yearPosition_ = 0;
    return basis_ == 'F' || basis_ == 'A';
  }
  /// Periods until this year's premiums are full, the one that fills it included: 1 to 12.
  std::int64_t periodsToYearEnd() const { return 12 - yearPosition_; }
  /// recordPeriod() for `count` rows one after another in one stream row, no more than periodsToYearEnd().
  bool recordPeriods(Months streamRow, const ScheduleRow* rows, std::int64_t count) {
    std::int64_t sum = yearPosition_ == 0 ? 0 : yearSum_;
    for (std::int64_t j = 0; j < count; ++j, ++yearPosition_) {
      yearStreamRows_[yearPosition_] = streamRow;
      yearPremiums_[yearPosition_] = rows[j].insurance;
      sum += rows[j].insurance.units();
    }
    yearSum_ = sum;
    if (yearPosition_ < 12) return false;
    yearPosition_ = 0;
    return basis_ == 'F' || basis_ == 'A';
  }
  /// After the period's row is written: a year full of premiums on "F" or "A" is levelled.
  void periodDone(ScheduleRun& run, std::vector<ScheduleRow>& rows) {
    if (recordPeriod(run.streamCount, run.premium)) levelPremiums(run, rows, run.period.units());
  }
  /// The premiums of the twelve rows up to period `yearEnd` become the level premium; the totals, stream and
  /// `run.premium` follow.
  void levelPremiums(ScheduleRun& run, std::vector<ScheduleRow>& rows, std::int64_t yearEnd);

 private:
  Premium otherPremium(Money balance, Premium current);
  char basis_;
  const std::array<InsuranceRow, kInsuranceRows>& rows_;
  Money originalAmount_;
  InsuranceRate rate_;
  Months rowEnd_;
  std::uint16_t row_ = 0;
  std::uint16_t annualCounter_ = 0;
  std::uint16_t yearPosition_ = 0;
  std::array<Months, 12> yearStreamRows_{};
  std::array<Premium, 12> yearPremiums_{};  // the insurance written in this year's rows
  // their sum, formed as they come: summed at the year's end the loads would wait on the stores just made
  std::int64_t yearSum_ = 0;
};

}  // namespace kv::engine
