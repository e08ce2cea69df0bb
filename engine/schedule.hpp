#pragma once

#include "loan_call.hpp"

namespace kv::engine {

/// Runs the period loop from the payment in force: the rows, the totals and the payment stream into `out`,
/// whose highest balance is where the run starts from.
void generateSchedule(LoanCall& call, ScheduleResult& out);

}  // namespace kv::engine
