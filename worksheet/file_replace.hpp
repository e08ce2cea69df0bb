#pragma once
/// Replacing a whole file at once: the bytes go to a scratch file beside it, renamed over it once on the disk.

#include <filesystem>
#include <string_view>

namespace kv::worksheet {

/// False when the file could not be written; then any earlier file of that name is as it was and no
/// scratch file is left.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kv::worksheet
