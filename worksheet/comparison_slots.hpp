#pragma once
/// The comparison's slots, kept for the whole run: a cleared worksheet keeps the loans put in them.

#include "screens/kva001l.hpp"

#include "loan/compare.hpp"

#include <array>
#include <optional>

namespace kv::worksheet {

/// One slot: empty, or a loan computed (or refused) when it was put in, as it was then.
struct ComparisonSlot {
  std::optional<loan::ComparedLoan> loan;
};

using ComparisonSlots = std::array<ComparisonSlot, screens::kva001l::kSlots>;

}  // namespace kv::worksheet
