#pragma once
/// Mortgage insurance: the premium of each period by its basis, the rate rows, and the yearly levelling.

#include "schedule_run.hpp"

namespace kv::engine {

/// Premium on `amount` at a yearly rate: amount x rate / 1200, rounded half up to cents.
Premium premiumOn(Money amount, InsuranceRate rate);

class Insurance {
 public:
  Insurance(char basis, const std::array<InsuranceRow, kInsuranceRows>& rows, Money originalAmount)
      : basis_(basis), rows_(rows), originalAmount_(originalAmount) {}

  /// The period passes the end of the rate row in force: the next row with periods, or none.
  bool rowEnds(const ScheduleRun& run) const { return run.period.units() > rowEnd_.units(); }
  void nextRow(ScheduleRun& run);
  /// The period's premium into `run.premium`.
  void premium(ScheduleRun& run);
  /// After the period's row is written: a year full of premiums on "F" or "A" is levelled.
  void periodDone(ScheduleRun& run, std::vector<ScheduleRow>& rows);

 private:
  void levelPremiums(ScheduleRun& run, std::vector<ScheduleRow>& rows);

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
};

}  // namespace kv::engine
