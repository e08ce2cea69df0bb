#pragma once
/// Growing equity, EQUAL, buydown and graduated plans, at their points of the period loop.

#include "graduated.hpp"
#include "schedule_run.hpp"

namespace kv::engine {

/// EQUAL and growing-equity set-up, before the first period.
void specialLoansSetUp(EngineCall& call, ScheduleRun& run);

/// EQUAL: the yearly step of the qualifying payment toward the full payment.
void equalPaymentChange(EngineCall& call, ScheduleRun& run);

/// Growing equity: 7 % more every twelve periods past the limit.
void growingEquityIncrease(EngineCall& call, ScheduleRun& run);

/// Buydown: after the first step's payment is known, the borrower's subsidy and the note-rate terms.
void buydownSetUp(EngineCall& call, ScheduleRun& run);

/// Buydown: the period's subsidy comes off the interest and is totalled.
void buydownPeriod(EngineCall& call, ScheduleRun& run);

/// Buydown: a new step's subsidy; the note-rate terms stay in force.
void buydownStep(EngineCall& call, ScheduleRun& run);

}  // namespace kv::engine
