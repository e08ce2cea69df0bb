#pragma once
/// The engine request filled from the worksheet's entry data and the term sets its loan type uses.

#include "program.hpp"

namespace kv::worksheet {

/// The request filled from the worksheet, showing a term set's screen once more when it is incomplete.
void fillRequest(Program& program);

/// The same copy without the term screens: term, balloon, plan code, loan type, flag, rate, amount, payment, then
/// the term sets the type uses, into `sheet.request`; every other field keeps what it holds.
void fillRequest(Worksheet& sheet);

}  // namespace kv::worksheet
