/*
 * Collects a folder's loan file names with their times, sorts them newest first and cuts the list
 * only then, so that the limit drops the oldest names.
 */
#include "loan_file_list.hpp"

#include "loan_file.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kv::worksheet {

std::vector<std::string> listLoanFiles(const std::filesystem::path& folder, std::size_t most) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  // An error ends the walk and keeps the names found so far; a folder that cannot be opened gives
  // an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // a name the window would turn into this very file name, so what is listed can be retrieved
    const std::string base = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
    // LOAN1.KV$ passes, since LOAN1 gives that very name back; loan1.KV$ does not, since
    // loanFileName turns it into capitals.
    if (base.empty() || loanFileName(base) != file) continue;
    std::error_code typeError;
    if (!fs::is_regular_file(it->path(), typeError)) continue;
    const fs::file_time_type modified = fs::last_write_time(it->path(), typeError);
    if (typeError) continue;
    found.emplace_back(modified, base);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < found.size() && i < most; ++i) names.push_back(found[i].second);
  return names;
}

}  // namespace kv::worksheet
