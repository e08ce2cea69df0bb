// Minimal stand-ins for parts other helpers deliver; removed when theirs are merged.
#include "computation.hpp"
#include "loan_file.hpp"
#include "report.hpp"
#include "viewer.hpp"

namespace kv::worksheet {

ComputeOutcome computeLoan(Program&) { return ComputeOutcome::Refused; }

void viewSchedule(Program&) {}

void printReport(Program&) {}

void fileWindow(Program&) {}

}  // namespace kv::worksheet
