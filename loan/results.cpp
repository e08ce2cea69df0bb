#include "loan/results.hpp"

#include "request_layout.hpp"

namespace kv::loan {

namespace rq = engine::request;

int finalPeriod(ConstBytes request) {
  for (std::size_t n = 1; n <= rq::schedule.count; ++n) {
    if (read(request, rq::schedule.at(n, rq::schedule_row::balance)).units() <= 0) return static_cast<int>(n);
  }
  return static_cast<int>(rq::schedule.count);
}

}  // namespace kv::loan
