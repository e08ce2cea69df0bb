/*
 * Finds the directory of the running module from the address of one of its own functions, and
 * searches a list of directories for a data file, the earliest match winning.
 */
#include "services/module_location.hpp"

#include <dlfcn.h>

#include <system_error>

namespace kv::services {

std::filesystem::path codeDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&codeDirectory), &info) == 0 || info.dli_fname == nullptr) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

std::filesystem::path findDataFile(std::string_view name, std::span<const std::filesystem::path> directories) {
  for (const auto& directory : directories) {
    // With an error code, an unreadable directory counts as no match and does not throw.
    std::error_code ec;
    const std::filesystem::path candidate = directory / name;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return directories.empty() ? std::filesystem::path(name) : directories.front() / name;
}

}  // namespace kv::services
