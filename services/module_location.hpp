#pragma once
/// Where a module finds its data files: the current directory first, then beside the module itself.

#include <filesystem>
#include <span>
#include <string_view>

namespace kv::services {

/// The directory of the binary this code was linked into (a module's own file); empty when unknown.
std::filesystem::path codeDirectory();

/// `name` in the first of `directories` that holds such a file; else in the first directory, so that
/// opening it reports the file as missing.
std::filesystem::path findDataFile(std::string_view name, std::span<const std::filesystem::path> directories);

}  // namespace kv::services
