#pragma once
/// KVA001N: the window that retrieves a loan file into the worksheet or saves the worksheet as one.

#include "program.hpp"

namespace kv::worksheet {

/// The retrieve/save window (F5 on the entry screen).
void fileWindow(Program& program);

}  // namespace kv::worksheet
