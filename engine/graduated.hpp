#pragma once

#include "schedule_run.hpp"

namespace kv::engine {

/// The first plan year's payment of graduated plan `plan` ('1'..'7') from the factor service.
Money graduatedFirstPayment(EngineCall& call, char plan);

/// At a plan year change: the next plan year's payment becomes the payment in force.
void graduatedYearChange(EngineCall& call, ScheduleRun& run);

}  // namespace kv::engine
