#pragma once
/// The supplementary term screens KVA001A, KVA001B and KVA001J.

#include "program.hpp"

#include "screen/keys.hpp"

namespace kv::worksheet {

/// After the entry checks passed (Enter on the last box, F3 or F4): shows the screens the ticked boxes call
/// for, and clears the term sets they do not.
void showDueTermScreens(Program& program, screen::KeyCode key);

/// At computation: shows a term set's screen once more when the set is incomplete.
void ensureVariableTermsComplete(Program& program);
void ensureEqualTermsComplete(Program& program);
void ensureAdjustableTermsComplete(Program& program);

/// The cleared states of the three term sets.
void clearVariableTerms(Worksheet& sheet);
void clearAdjustableTerms(Worksheet& sheet);
void clearEqualTerms(Worksheet& sheet);

}  // namespace kv::worksheet
