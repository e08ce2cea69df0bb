// Help pages: which page a field asks for, the eight keyed reads, and the window left only with END.

#include "program_fixture.hpp"

#include "screen/golden_screen.hpp"

namespace kv::worksheet::testing {
namespace {

namespace e = screens::kva001;

// A field on the screen with this code, and the number of the help page it must lead to.
struct PageRule {
  char code;
  int field;
  int page;
};

// Fields 3, 4 and 5 share page 3 on screen 1 only: on screen A, fields 4 and 5 keep pages 4 and 5,
// so the rule has to look at the code as well as the field.
TEST(ProgramHelpPage, DescriptionLinesShareOnePageEveryOtherNumberIsItsOwn) {
  const PageRule rules[] = {
      {'1', 3, 3}, {'1', 4, 3}, {'1', 5, 3}, {'1', 6, 6}, {'1', 22, 22}, {'A', 4, 4},
      {'A', 5, 5}, {'B', 4, 4}, {'J', 2, 2}, {'N', 1, 1}, {'X', 2, 2},
  };
  for (const PageRule& r : rules) EXPECT_EQ(helpPageNumber(r.code, r.field), r.page) << r.code << " field " << r.field;
}

struct F1Case {
  const char* id;
  const char* keys;  // after the title screen
  const char* page;
};

class ProgramF1 : public ProgramFixture, public ::testing::WithParamInterface<F1Case> {};

TEST_P(ProgramF1, ShowsThePageOfTheFieldUnderTheCursor) {
  run(std::string("x") + GetParam().keys + "<F1>");
  EXPECT_EQ(helpPage(), GetParam().page);
  EXPECT_EQ(sheet().help.screenCode, '1');
  // The eight lines stand on rows 10 to 17. Each test line names its own page, code and number in
  // 17 characters, so a line from a wrong page or in a wrong place shows up. stoi stops at the
  // blank, so "006 1" gives 6.
  for (int line = 1; line <= 8; ++line) {
    EXPECT_EQ(vt->textAt(9 + line, 11, 17).substr(0, 17), testHelpText(std::stoi(GetParam().page), '1', line))
        << "line " << line;
  }
}

// Up on the first field wraps round to the last box, field 22, which saves tabbing through every
// field.
INSTANTIATE_TEST_SUITE_P(Fields, ProgramF1,
                         ::testing::Values(F1Case{"description1", "", "003 1"},
                                           F1Case{"description2", "<Tab>", "003 1"},
                                           F1Case{"description3", "<Tab><Tab>", "003 1"},
                                           F1Case{"term", "<Tab><Tab><Tab>", "006 1"},
                                           F1Case{"payment", "<Tab><Tab><Tab><Tab><Tab><Tab><Tab>", "010 1"},
                                           F1Case{"lastBox", "<Up>", "022 1"}),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_F(ProgramFixture, HelpWindowIsLeftOnlyWithEnd) {
  // The keys after the first F1 all go to the help window: the letters must not reach the
  // description, nor F3 the entry screen.
  run("xSMITH<F1><Enter><F1>abc<F10><PageDown><F3>");
  EXPECT_EQ(helpPage(), "003 1") << "every key but END shows the same page again";
  EXPECT_EQ(vt->textAt(4, 4, 21), "Description/Comments:") << "the entry screen stays visible around the window";
  EXPECT_TRUE(matchesGoldenScreen(*vt, "program_KVA001C"));

  run("xSMITH<F1><Enter><End>");
  EXPECT_EQ(helpPage(), "");
  EXPECT_TRUE(onEntryScreen());
  EXPECT_EQ(sheet().entry.field(e::kDescription1).substr(0, 5), "SMITH");
  EXPECT_TRUE(cursorIn(screens::kKva001, e::kDescription1));
}

TEST_F(ProgramFixture, MissingHelpLineShowsBlankNotThePreviousPage) {
  // page 7 of screen "1" has no line 5; page 6 is read just before it
  run("x<Tab><Tab><Tab><F1><End><Tab><F1>");
  EXPECT_EQ(helpPage(), "007 1");
  EXPECT_EQ(vt->textAt(10 + kGapLine - 1, 11, 60), std::string(60, ' '));
  EXPECT_EQ(vt->textAt(10 + kGapLine, 11, 17), testHelpText(kGapPage, '1', kGapLine + 1));
}

TEST_F(ProgramParts, GeneralPageSetsTheHelpContext) {
  // The keys are queued before the call because showHelpPage() reads until End; the Enter before
  // it must not close the window.
  vt.type("<Enter><End>");
  showHelpPage(program, 'X', 2);
  // The window can still be read after the call: closing it does not repaint what lies below,
  // which is left to the screen that comes next.
  EXPECT_EQ(helpPage(), "002 X");
  EXPECT_EQ(sheet.help.screenCode, 'X');
  EXPECT_EQ(sheet.help.page, 2);
  EXPECT_EQ(vt.keysLeft(), 0u);
}

}  // namespace
}  // namespace kv::worksheet::testing
