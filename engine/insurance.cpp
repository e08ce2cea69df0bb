#include "insurance.hpp"

namespace kv::engine {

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

// every basis but "F", which premiumFor() works out itself
Premium Insurance::otherPremium(Money balance, Premium current) {
  switch (basis_) {
    case 'L':
      return premiumOn(originalAmount_, rate_);
    case 'A':
      if (++annualCounter_ > 12) {
        annualCounter_ = 1;
        return premiumOn(balance, rate_);
      }
      return current;
    default:
      return Premium{};
  }
}

void Insurance::levelPremiums(ScheduleRun& run, std::vector<ScheduleRow>& rows, std::int64_t yearEnd) {
  const std::int64_t sum = yearSum_;
  Premium level;
  if (basis_ == 'F') level = Premium::fromUnits((sum + (sum < 0 ? -6 : 6)) / 12);  // rounded half up to cents
  // a year that closes the loan is levelled on the balance actually left: its last payment is cut to what is owed
  else level = premiumOn(run.balance.isNegative() ? Money{} : run.balance, rate_);
  // each premium written is replaced by the level one: the totals are plain sums, so each takes the difference
  run.totalInsurance += 12 * level.units() - sum;
  // the stream rows only ever move on, so a year that starts and ends in one stream row has it throughout
  if (yearStreamRows_[0] == yearStreamRows_[11]) {
    run.addToStream(yearStreamRows_[0].units(), 0, 12 * level.units() - sum);
  } else {
    for (std::size_t j = 0; j < 12; ++j)
      run.addToStream(yearStreamRows_[j].units(), 0, level.units() - yearPremiums_[j].units());
  }
  ScheduleRow* const year = rows.data() + (yearEnd - 12);
  for (std::size_t j = 0; j < 12; ++j) year[j].insurance = level;
  run.premium = level;
}

}  // namespace kv::engine
