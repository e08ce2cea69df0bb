#pragma once
// Reading a PDF back with poppler's command-line tools: its text page by page, its page size, its fonts.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kv::worksheet::testing {

/// What a command wrote to its standard output.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

/// The text of each page as `pdftotext -layout` sets it out, columns `pitch` points wide; lines without
/// their trailing blanks.
inline std::vector<std::vector<std::string>> pdfTextPages(const std::filesystem::path& pdf, double pitch) {
  const std::string text =
      commandOutput("pdftotext -layout -fixed " + std::to_string(pitch) + " '" + pdf.string() + "' - 2>/dev/null");
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (char c : text) {
    if (c == '\f') {
      if (!line.empty()) pages.back().push_back(line);
      line.clear();
      pages.emplace_back();
    } else if (c == '\n') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      pages.back().push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (pages.back().empty()) pages.pop_back();  // the last form feed ends the last page
  return pages;
}

/// The text of one page (1 for the first) in reading order, as `pdftotext` gives it without layout.
inline std::string pdfPageText(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  return commandOutput("pdftotext -f " + n + " -l " + n + " '" + pdf.string() + "' - 2>/dev/null");
}

}  // namespace kv::worksheet::testing
