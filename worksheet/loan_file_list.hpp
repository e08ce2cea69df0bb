#pragma once
/// The loan files of a folder, for the retrieve/save window to list.

#include <filesystem>
#include <string>
#include <vector>

namespace kv::worksheet {

/// The names (without ".KV$") of the loan files in `folder` that a user can type in the window: one to
/// eight capitals or digits. Regular files only, newest first, ties by name; at most `most` of them.
std::vector<std::string> listLoanFiles(const std::filesystem::path& folder, std::size_t most);

}  // namespace kv::worksheet
