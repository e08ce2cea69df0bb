#pragma once
/// The entry screen KVA001: Enter's cursor movement and the checks made before anything is computed.

#include "program.hpp"

#include <optional>

namespace kv::worksheet {

/// The field after `field` for Enter (fields 3 to 10 and the boxes); 0 for the last box, which validates.
int nextEntryField(int field);

/// The first field the entry checks refuse (6 term, 7 balloon, 8 rate, 9 amount), or nothing.
std::optional<int> firstEntryError(const Worksheet& sheet);

/// The entry checks with their error report: the field's help page, then the cursor mark on it.
bool validateEntry(Program& program);

/// The combination check; a refused selection shows general page 2 and blanks every box.
bool acceptCombination(Program& program);

/// Enter on the entry screen: the cursor moves on, or on the last box the checks run and the due term
/// screens are shown, without computing.
void enterOnEntryScreen(Program& program);

}  // namespace kv::worksheet
