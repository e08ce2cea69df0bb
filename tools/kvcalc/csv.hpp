#pragma once
/// Comma-separated lines as spreadsheets write them: fields in double quotes may hold the separator and "".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::kvcalc {

/// The fields of one line (without its line end) between `separator`s (",", ";" or a tab); nothing when a quoted field
/// is not closed properly.
std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator = ',');

/// A field as it must be written: quoted when it holds a comma, a quote or a line break.
std::string csvField(std::string_view value);

}  // namespace kv::kvcalc
