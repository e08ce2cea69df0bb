#include "loan/results.hpp"

#include "final_period.hpp"

namespace kv::loan {

int finalPeriod(ConstBytes request) { return engine::finalPeriod(request); }

}  // namespace kv::loan
