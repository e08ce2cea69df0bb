#pragma once
// The readable source of the help file: pages of eight lines, turned into the file's 65-byte records.
//
//   # a comment; blank lines are ignored
//   [006 1] Term in months        a page: number, screen code, then any note
//   |text of line 1               eight lines, each "|" and at most 60 characters
//   [005-045/4 A]                 the same eight lines for pages 5, 9, ..., 45
//
// "{row}" in a line becomes the rate-step row of the page on the variable terms screen ((page + 3) / 4).

#include <string>
#include <string_view>
#include <vector>

namespace kv::tools {

struct HelpLine {
  int page;
  char code;
  int line;          // 1..8
  std::string text;  // at most 60 characters, printable ASCII
};

struct HelpSource {
  std::vector<HelpLine> lines;
  std::string error;  // empty when the source is sound; else "line N: what is wrong"
};

HelpSource parseHelpSource(std::string_view source);

/// The 65-byte record of one line: page, code, line digit, text padded with blanks.
std::string helpRecord(const HelpLine& line);

}  // namespace kv::tools
