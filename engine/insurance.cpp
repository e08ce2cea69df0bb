#include "insurance.hpp"

namespace kv::engine {

Premium premiumOn(Money amount, InsuranceRate rate) {
  const std::int64_t product = amount.units() * rate.units();  // six decimals, below 10^14
  if (product >= 0) return Premium::fromUnits((product + 6000000) / 12000000);
  const std::int64_t q = product / 12000000;
  const std::int64_t r = product % 12000000;
  return Premium::fromUnits(q + (2 * (r < 0 ? -r : r) >= 12000000 ? (product < 0 ? -1 : 1) : 0));
}

void Insurance::nextRow(ScheduleRun& run) {
  bool none = basis_ == ' ';
  if (!none) {
    annualCounter_ = 12;
    for (;;) {
      ++row_;
      if (row_ > kInsuranceRows) {
        none = true;
        break;
      }
      const InsuranceRow& r = rows_[row_ - 1u];
      if (r.months.units() <= 0) continue;
      rate_ = r.rate;
      addTo(rowEnd_, r.months);
      break;
    }
  }
  if (none) {
    rowEnd_ = Months::fromUnits(kMaxPeriods);
    rate_ = InsuranceRate{};
  }
  if (run.streamCount == run.lastStreamCount) run.nextStreamRow();
}

void Insurance::premium(ScheduleRun& run) {
  switch (basis_) {
    case 'F': run.premium = premiumOn(run.balance, rate_); break;
    case 'L': run.premium = premiumOn(originalAmount_, rate_); break;
    case 'A':
      if (++annualCounter_ > 12) {
        annualCounter_ = 1;
        run.premium = premiumOn(run.balance, rate_);
      }
      break;
    default: run.premium = Premium{}; break;
  }
}

void Insurance::periodDone(ScheduleRun& run, std::vector<ScheduleRow>& rows) {
  ++yearPosition_;
  yearStreamRows_[yearPosition_ - 1u] = run.streamCount;
  yearPremiums_[yearPosition_ - 1u] = run.premium;
  if (yearPosition_ == 12) {
    yearPosition_ = 0;
    if (basis_ == 'F' || basis_ == 'A') levelPremiums(run, rows);
  }
}

void Insurance::levelPremiums(ScheduleRun& run, std::vector<ScheduleRow>& rows) {
  const std::int64_t k = run.period.units();
  std::int64_t sum = 0;
  for (std::size_t j = 0; j < 12; ++j) {
    const Premium p = yearPremiums_[j];
    sum += p.units();
    run.totalInsurance -= p.units();
    run.addToStream(yearStreamRows_[j].units(), 0, -p.units());
  }
  Premium level;
  if (basis_ == 'F') level = Premium::fromUnits((sum + (sum < 0 ? -6 : 6)) / 12);  // rounded half up to cents
  else level = premiumOn(run.balance, rate_);
  for (std::size_t j = 0; j < 12; ++j) {
    rows[static_cast<std::size_t>(k - 12) + j].insurance = level;
    run.totalInsurance += level.units();
    run.addToStream(yearStreamRows_[j].units(), 0, level.units());
  }
  run.premium = level;
}

}  // namespace kv::engine
