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

/// A page of the printed report as it lies on paper: a double blank is its two lines, trailing blanks and
/// trailing blank lines dropped (the text read back from the PDF has neither).
/// A double blank read from a golden report is one line "<double blank>".
inline std::vector<std::string> onPaper(const std::vector<std::string>& page) {
  std::vector<std::string> lines;
  for (const std::string& line : page) {
    if (line == "<double blank>") {
      lines.emplace_back();
      lines.emplace_back();
      continue;
    }
    const std::size_t end = line.find_last_not_of(' ');
    lines.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

/// The page read back, its left margin taken off: the title line's "KOR/VALD" stands in column 1.
inline std::vector<std::string> withoutMargin(std::vector<std::string> page) {
  while (!page.empty() && page.front().empty()) page.erase(page.begin());
  if (page.empty()) return page;
  const std::size_t margin = page.front().find("KOR/VALD");
  if (margin == std::string::npos) return page;
  for (std::string& line : page) {
    if (line.size() >= margin && line.find_first_not_of(' ') >= margin) line.erase(0, margin);
  }
  // the blank lines the text kept above the title stand for nothing the report printed
  while (!page.empty() && page.back().empty()) page.pop_back();
  return page;
}

}  // namespace kv::worksheet::testing
