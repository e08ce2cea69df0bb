// The help source: its refusals, the expanded step-row pages, and the built file's coverage.

#include "help_record.hpp"
#include "help_source.hpp"

#include "services/keyed_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace kv::tools {
namespace {

namespace hr = kv::worksheet::help_record;

std::string page(const std::string& header, int lines = 8, const std::string& text = "text") {
  std::string s = header + "\n";
  for (int i = 0; i < lines; ++i) s += "|" + text + "\n";
  return s;
}

struct Refusal {
  const char* id;
  std::string source;
  // Only the start is compared, so the tail of a message can be reworded freely, but the line
  // number in front is pinned.
  const char* error;  // the start of the message
};

TEST(HelpSource, RefusesWhatWouldMakeABadPage) {
  // In longAfterRow the text is 59 characters plus the row number: 60 for rows 2 to 9, which fits,
  // and 61 from row 10 on. The range 005-045/4 runs to row 12, so it must be refused.
  const Refusal cases[] = {
      {"sevenLines", page("[006 1]", 7), "line 1: the page has 7 lines"},
      {"nineLines", page("[006 1]", 9), "line 1: the page has 9 lines"},
      {"longLine", page("[006 1]", 8, std::string(61, 'x')), "line 1: a help line is longer than 60"},
      {"longAfterRow", page("[005-045/4 A]", 8, std::string(59, 'x') + "{row}"), "line 1: a help line is longer"},
      {"tab", page("[006 1]", 8, "a\tb"), "line 1: a help line holds a character"},
      {"badCode", page("[006 Q]"), "line 1: the screen code"},
      {"twoDigits", page("[06 1]"), "line 1: the page number"},
      {"noBracket", page("[006 1"), "line 1: a page header needs"},
      {"backwards", page("[009-005/4 A]"), "line 1: a page range"},
      {"textFirst", "|orphan\n" + page("[006 1]"), "line 1: a help line before"},
      {"strayLine", page("[006 1]") + "stray\n", "line 10: a line must start"},
      {"secondPageShort", page("[006 1]") + page("[007 1]", 3), "line 10: the page has 3 lines"},
  };
  for (const Refusal& c : cases) {
    const HelpSource s = parseHelpSource(c.source);
    // substr copes with a message shorter than expected. An accepted source leaves the error
    // empty, which fails the comparison too.
    EXPECT_EQ(s.error.substr(0, std::string(c.error).size()), c.error) << c.id << ": " << s.error;
  }
}

TEST(HelpSource, RangesRepeatThePageWithItsRow) {
  const HelpSource s = parseHelpSource(
      "# note\n\n" + page("[005-045/4 A] rate of rows 2 to 12", 8, "STEP {row}: RATE") + page("[003 1]", 8, ""));
  ASSERT_EQ(s.error, "");
  // Pages 5, 9 and so on to 45 are eleven pages of eight lines, and page 3 adds eight more. The
  // comment and the blank line in front add none.
  ASSERT_EQ(s.lines.size(), 11u * 8 + 8);
  EXPECT_EQ(s.lines[0].page, 5);
  EXPECT_EQ(s.lines[0].text, "STEP 2: RATE");
  // Lines are stored page by page, so index 80 is the first line of the eleventh page, the one for
  // row 12.
  EXPECT_EQ(s.lines[8 * 10].page, 45);
  EXPECT_EQ(s.lines[8 * 10 + 7].line, 8);
  EXPECT_EQ(s.lines[8 * 10].text, "STEP 12: RATE");
  const std::string record = helpRecord(s.lines[8 * 11]);
  // Three digits of page, the screen code and the line number form the key. The blank help text is
  // padded to its full 60 characters.
  EXPECT_EQ(record,
            "0031"
            "1" +
                std::string(60, ' '));
}

// A file that can't be opened gives an empty string and no error here; the page comparison can't
// succeed on it.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every field a user can ask about, and the general pages.
std::set<std::tuple<int, char>> expectedPages() {
  std::set<std::tuple<int, char>> pages{{3, '1'}, {1, 'J'}, {2, 'J'}, {1, 'N'},
                                        {2, 'N'}, {1, 'X'}, {2, 'X'}, {10, 'X'}};
  for (int p = 6; p <= 22; ++p) pages.insert({p, '1'});
  for (int p = 1; p <= 48; ++p) pages.insert({p, 'A'});
  for (int p = 1; p <= 15; ++p) pages.insert({p, 'B'});
  // the refusals of rate terms past the term and of a first rate change after it
  pages.insert({49, 'A'});
  pages.insert({16, 'B'});
  // a loan whose payment rounds to 0.00
  pages.insert({20, 'X'});
  // the dates screen's dates, charge, premium basis and twelve premium rows, then its refusals of a first payment
  // too early, a charge too large, a premium rate without months and a basis without rows
  for (int p = 1; p <= 32; ++p) pages.insert({p, 'D'});
  // the extra payments' fields, then a page for each refusal
  for (int p = 1; p <= 53; ++p) pages.insert({p, 'P'});
  // the four slots of the loans side by side
  for (int p = 1; p <= 4; ++p) pages.insert({p, 'L'});
  // beside them, the payments made on the first loan and the solve's two fields
  for (int p = 1; p <= 3; ++p) pages.insert({p, 'R'});
  // the caps and index path, the property and escrow, and the Loan Estimate page of the viewer
  for (int p = 1; p <= 46; ++p) pages.insert({p, 'C'});
  for (int p = 1; p <= 5; ++p) pages.insert({p, 'O'});
  pages.insert({21, 'X'});
  return pages;
}

TEST(HelpSource, TheSourceHasExactlyThePagesOfEveryField) {
  const HelpSource s = parseHelpSource(readFile(KV_SOURCE_DIR "/data/korvald_help.txt"));
  ASSERT_EQ(s.error, "");
  std::set<std::tuple<int, char>> found;
  // Each page is met eight times, once per line, and the set folds these into one entry.
  for (const HelpLine& l : s.lines) {
    found.insert({l.page, l.code});
    if (l.line == 1) {
      EXPECT_NE(l.text.find_first_not_of(' '), std::string::npos) << l.page << l.code << " opens blank";
    }
  }
  // Equality works both ways: a field without its page fails, and so does a page that
  // expectedPages does not list. A new page must be added in both places.
  EXPECT_EQ(found, expectedPages());
}

TEST(HelpSource, TheBuiltFileAnswersEveryKey) {
  services::KeyedFile file;
  // Reads the finished data file, not the source text, so that file must have been built before
  // this test runs.
  ASSERT_EQ(file.open(KV_BIN_DIR "/KORVALD.001", {hr::kSize, hr::kKeyLength}), services::FileStatus::Ok);
  for (const auto& [p, code] : expectedPages()) {
    for (int line = 1; line <= hr::kLinesPerPage; ++line) {
      // A fresh buffer for each read keeps one record's bytes out of the next.
      std::array<unsigned char, hr::kSize> record{};
      EXPECT_EQ(file.read(hr::keyOf(p, code, line), record), services::FileStatus::Ok) << p << code << line;
    }
  }
  std::array<unsigned char, hr::kSize> record{};
  EXPECT_EQ(file.read(hr::keyOf(4, '1', 1), record), services::FileStatus::NoRecord)
      << "line 2 uses the page of line 1";
}

}  // namespace
}  // namespace kv::tools
