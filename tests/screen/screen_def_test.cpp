/*
 * Checks the rules a screen table must keep in two ways: static_assert runs fitsOn80x25 during
 * compilation, and the running tests compare the message from firstProblem. The small tables at
 * the top feed the cases in kBroken, which both checks read, so a case added there is covered by
 * both. The last test covers the allowed-value strings that a field carries, first matching values
 * against them and then judging their syntax.
 */
#include "screen/screen_def.hpp"

#include "sample_screens.hpp"

#include <gtest/gtest.h>

#include <array>

namespace kv::screen {
namespace {

// Both links default to 1, so a lone field numbered 1 leads to itself and a table built from it
// breaks no link rule by accident.
constexpr ScreenField textField(int number, int row, int col, int width, int next = 1, int previous = 1) {
  return ScreenField{number, row, col, width, Colour::Field, Kind::Text, FormId::AsStored, "", next, previous, false};
}

// Eight characters starting in column 75 would end in column 82.
constexpr std::array kPastEdge{ScreenText{1, 75, Colour::Text, "too long"}};
// Ends exactly in column 80. Measured in bytes it would seem to end in column 84 and be refused.
constexpr std::array kBoxDrawn{ScreenText{1, 79, Colour::Text, "\u2550\u2550"}};  // two columns, six bytes
// Field 1 covers columns 10 to 14 and field 2 starts in 14, so a single shared column must count
// as an overlap.
constexpr std::array kOverlap{textField(1, 3, 10, 5, 2, 2), textField(2, 3, 14, 3)};
// The accepted neighbour of kOverlap: starting in column 15, field 2 touches field 1 without
// sharing a column.
constexpr std::array kAdjacent{textField(1, 3, 10, 5, 2, 2), textField(2, 3, 15, 3)};
constexpr std::array kMisnumbered{textField(2, 3, 10, 5)};
// The table has one field, so next = 7 leads nowhere.
constexpr std::array kDanglingNext{textField(1, 3, 10, 5, 7, 1)};
constexpr std::array kWideMoney{
    ScreenField{1, 3, 10, 12, Colour::Field, Kind::Decimal, FormId::Money72, "", 1, 1, false}};
constexpr std::array kSignedEntry{
    ScreenField{1, 3, 10, 13, Colour::Field, Kind::Decimal, FormId::SignedMoney72, "", 1, 1, false}};
constexpr std::array kWholeRate{ScreenField{1, 3, 10, 6, Colour::Field, Kind::Whole, FormId::Rate23, "", 1, 1, false}};
constexpr std::array kBadAllowed{
    ScreenField{1, 3, 10, 3, Colour::Field, Kind::Whole, FormId::Whole30, "13,,25", 1, 1, false}};
// The upper bound 1000 needs four digits, while the field holds three.
constexpr std::array kAllowedTooBig{
    ScreenField{1, 3, 10, 3, Colour::Field, Kind::Whole, FormId::Whole30, "1-1000", 1, 1, false}};
constexpr std::array kChoiceWithoutValues{
    ScreenField{1, 3, 10, 1, Colour::Field, Kind::Choice, FormId::AsStored, "", 1, 1, false}};
constexpr std::array kFlatFrame{ScreenFrame{3, 3, 3, 20, FrameStyle::Double, Colour::Text}};
// Row 26 is one below the last row.
constexpr std::array kAreaOutside{ScreenArea{20, 1, 26, 80, Colour::Text}};

static_assert(fitsOn80x25(sample::kForm));
static_assert(fitsOn80x25(ScreenDef{.name = "EDGE", .texts = kBoxDrawn}));
static_assert(fitsOn80x25(ScreenDef{.name = "ADJACENT", .fields = kAdjacent}));

struct DefCase {
  std::string_view id;
  ScreenDef def;
  std::string_view problem;
};

constexpr std::array kBroken{
    DefCase{"name", ScreenDef{.name = "KVA001XYZ"}, "the screen name is not 1 to 8 characters"},
    DefCase{"text_edge", ScreenDef{.name = "T", .texts = kPastEdge}, "a text is empty or runs past column 80"},
    DefCase{"overlap", ScreenDef{.name = "T", .fields = kOverlap}, "two fields overlap"},
    DefCase{"numbering", ScreenDef{.name = "T", .fields = kMisnumbered},
            "fields are not numbered 1, 2, ... in table order"},
    DefCase{"dangling", ScreenDef{.name = "T", .fields = kDanglingNext}, "a field's next or previous is not a field"},
    DefCase{"form_width", ScreenDef{.name = "T", .fields = kWideMoney},
            "a field's width differs from its display form"},
    DefCase{"signed_entry", ScreenDef{.name = "T", .fields = kSignedEntry},
            "a number field needs an unsigned number form of its kind"},
    DefCase{"whole_rate", ScreenDef{.name = "T", .fields = kWholeRate},
            "a number field needs an unsigned number form of its kind"},
    DefCase{"allowed_syntax", ScreenDef{.name = "T", .fields = kBadAllowed},
            "a field's allowed values are malformed or beyond its digits"},
    DefCase{"allowed_digits", ScreenDef{.name = "T", .fields = kAllowedTooBig},
            "a field's allowed values are malformed or beyond its digits"},
    DefCase{"choice", ScreenDef{.name = "T", .fields = kChoiceWithoutValues},
            "a choice field needs width 1 and its allowed characters"},
    DefCase{"frame", ScreenDef{.name = "T", .frames = kFlatFrame}, "a frame lies outside 80x25 or is flat"},
    DefCase{"area", ScreenDef{.name = "T", .areas = kAreaOutside}, "an area lies outside 80x25"},
};

// Each broken table is refused at compile time already; the test names the reason.
static_assert([] {
  for (const DefCase& c : kBroken) {
    // A case that is accepted by mistake stops the build here, before any test can run.
    if (fitsOn80x25(c.def)) return false;
  }
  return true;
}());

class BrokenDefinition : public ::testing::TestWithParam<DefCase> {};

TEST_P(BrokenDefinition, NamesWhatIsWrong) { EXPECT_EQ(firstProblem(GetParam().def), GetParam().problem); }

// The id becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenDefinition, ::testing::ValuesIn(kBroken),
                         [](const auto& i) { return std::string(i.param.id); });

TEST(Allowed, ListsAndRangesOfStoredUnits) {
  EXPECT_TRUE(allowsUnits("13,25", 25));
  EXPECT_FALSE(allowsUnits("13,25", 14));
  EXPECT_TRUE(allowsUnits("010100-123200", 123200));
  // Units compare as plain numbers: 010099 is 10099, just below the lower bound 10100.
  EXPECT_FALSE(allowsUnits("010100-123200", 10099));
  // An empty list sets no limit.
  EXPECT_TRUE(allowsUnits("", 999));
  // Refused forms: a range running backwards, an empty last item, and a range without its lower
  // bound.
  EXPECT_FALSE(allowedIsWellFormed("25-13", 999));
  EXPECT_FALSE(allowedIsWellFormed("13,", 999));
  EXPECT_FALSE(allowedIsWellFormed("-5", 999));
}

}  // namespace
}  // namespace kv::screen
