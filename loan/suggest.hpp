#pragma once
/// The names nearest to a mistyped one, for "did you mean ...?".

#include <string>
#include <string_view>
#include <vector>

namespace kv::loan {

/// The names nearest to `typed` by edit distance (letters' case ignored, a swap of two neighbours one edit), at
/// most three, in the order given; none when no name is near enough to be a likely slip. When none is that near,
/// the names that begin with `typed` (of three or more letters).
std::vector<std::string_view> nearestNames(std::string_view typed, const std::vector<std::string_view>& names);

/// "; did you mean --type?" or "; did you mean --rate or --term?" for the nearest names, each after `prefix`;
/// empty when none is near.
std::string didYouMean(std::string_view typed, const std::vector<std::string_view>& names,
                       std::string_view prefix = "");

}  // namespace kv::loan
