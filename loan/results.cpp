#include "loan/results.hpp"

#include "final_period.hpp"
#include "request_layout.hpp"

namespace kv::loan {

int finalPeriod(ConstBytes request) { return engine::finalPeriod(request); }

std::vector<ScheduledPeriod> scheduledPeriods(ConstBytes request, int finalPeriod,
                                              const std::vector<std::int64_t>& rowExtras) {
  namespace rq = engine::request;
  namespace s = rq::schedule_row;
  std::vector<ScheduledPeriod> periods;
  periods.reserve(static_cast<std::size_t>(std::max(finalPeriod, 0)));
  for (std::size_t row = 1; row <= static_cast<std::size_t>(std::max(finalPeriod, 0)); ++row) {
    periods.push_back(ScheduledPeriod{read(request, rq::schedule.at(row, s::principal)).units(),
                                      read(request, rq::schedule.at(row, s::interest)).units(),
                                      row <= rowExtras.size() ? rowExtras[row - 1] : 0,
                                      read(request, rq::schedule.at(row, s::balance)).units()});
  }
  return periods;
}

}  // namespace kv::loan
