#pragma once
/// The edit masks as the screens name them; they live below every printed figure, in decimal/.

#include "decimal/mask.hpp"

namespace kv::screen {

using kv::editMask;
using kv::maskDigits;
using kv::MaskOptions;

}  // namespace kv::screen
