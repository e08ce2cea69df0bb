#include "extra_outcome.hpp"

#include "worksheet.hpp"

namespace kv::worksheet {

namespace {

namespace rq = engine::request;

std::int64_t balanceOf(ConstBytes request, int period) {
  return read(request, rq::schedule.at(static_cast<std::size_t>(period), rq::schedule_row::balance)).units();
}

}  // namespace

std::int64_t ExtraOutcome::extraIn(int period) const {
  if (period < 1 || static_cast<std::size_t>(period) > rowExtras.size()) return 0;
  return rowExtras[static_cast<std::size_t>(period - 1)];
}

ExtraSummary extraSummaryOf(const Worksheet& sheet) {
  const ExtraOutcome& x = sheet.extraOutcome;
  ExtraSummary s;
  const ConstBytes request(sheet.request);
  s.finalPeriod = kMaxPeriods;
  for (int n = 1; n <= kMaxPeriods; ++n) {
    if (balanceOf(request, n) <= 0) {
      s.finalPeriod = n;
      break;
    }
  }
  for (int n = 1; n <= s.finalPeriod; ++n) s.totalExtra += x.extraIn(n);
  // as the viewer totals them: the interest is what was paid beyond the loan amount
  const std::int64_t amount = sheet.entry.units(screens::kva001::kAmount);
  s.totalPaid = read(request, rq::totalPaid).units();
  s.totalInterest = s.totalPaid - amount;
  s.totalPaidWithout = x.totalPaidWithout;
  s.totalInterestWithout = x.totalPaidWithout - amount;
  s.finalPeriodWithout = static_cast<int>(x.balancesWithout.size());
  s.periodsSaved = s.finalPeriodWithout - s.finalPeriod;
  s.interestSaved = s.totalInterestWithout - s.totalInterest;
  return s;
}

void takeLoanWithoutExtras(ExtraOutcome& outcome, ConstBytes without) {
  outcome.balancesWithout.clear();
  for (int n = 1; n <= kMaxPeriods; ++n) {
    const std::int64_t balance = balanceOf(without, n);
    outcome.balancesWithout.push_back(balance);
    if (balance <= 0) break;
  }
  outcome.totalPaidWithout = read(without, rq::totalPaid).units();
}

}  // namespace kv::worksheet
