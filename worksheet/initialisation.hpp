#pragma once
/// The worksheet as the program starts it and as F2 starts it again.

#include "program.hpp"

namespace kv::worksheet {

/// Worksheet initialisation (start-up and F2): entry data, request record, terms-shown flags, term sets.
void initialiseWorksheet(Worksheet& sheet, const Settings& settings);

}  // namespace kv::worksheet
