/*
 * Checks what kvcalc tells someone who gives it too little or mistypes something: the short usage,
 * the one-line refusals with their suggestions, the help, and the table with and without its
 * schedule. Each test starts the tool through runKvcalc and judges it by its exit status, standard
 * output and standard error. Most refusals are rows of a table run by one parameterized test, so a
 * new misspelling needs a row and no new test. The help test also reads loan::termRows and
 * kToolOptions directly, which ties the help to the options those tables declare.
 */
#include "command_line.hpp"
#include "kvcalc_runner.hpp"
#include "loan_options.hpp"
#include "tool_options.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::kvcalc::testing {
namespace {

// The arguments of a complete loan with more appended, so that what a case adds is the one thing
// kvcalc can object to.
std::vector<std::string> loan(std::initializer_list<std::string> more) {
  std::vector<std::string> a{"--amount", "100000", "--rate", "10", "--term", "360"};
  a.insert(a.end(), more);
  return a;
}

TEST(KvcalcUsage, NoArgumentsGiveAShortUsageAndStatusTwo) {
  const ToolRun run = runKvcalc({});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.empty());
  const auto lines = linesOf(run.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("kvcalc: exact loan figures", 0), 0u) << lines.front();
  // rfind with position 0 matches at the start of the line and nowhere else, so this counts the
  // example commands, not mentions of kvcalc inside a sentence.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("  kvcalc --", 0) == 0; }),
      3);
  EXPECT_EQ(lines.back(), "kvcalc --help explains every option.");
  EXPECT_LE(lines.size(), 10u) << "short";
}

// One command line that must be refused with status 2. args is the whole list, so a case that is
// not built with loan() also shows that the misspelling is reported ahead of the missing loan
// values.
struct Refusal {
  const char* id;
  std::vector<std::string> args;
  const char* line;  // the one line on standard error, after "kvcalc: "
};

class KvcalcSuggests : public ::testing::TestWithParam<Refusal> {};

TEST_P(KvcalcSuggests, TheNearestNames) {
  const Refusal& c = GetParam();
  const ToolRun run = runKvcalc(c.args);
  EXPECT_EQ(run.status, 2) << c.id;
  // The whole of standard error is compared, so a second message or a usage text after the refusal
  // fails the case as well.
  EXPECT_EQ(run.err, "kvcalc: " + std::string(c.line) + "\n") << c.id;
  EXPECT_TRUE(run.out.empty()) << c.id;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Options, KvcalcSuggests,
    ::testing::Values(
        Refusal{"oneLetterShort", {"--typ", "gem"}, "unknown option --typ; did you mean --type?"},
        Refusal{"withItsValueJoined", loan({"--typ=gem"}), "unknown option --typ; did you mean --type?"},
        Refusal{"lettersSwapped", loan({"--tpye", "gem"}), "unknown option --tpye; did you mean --type?"},
        Refusal{"letterDoubled", {"--ammount", "1000", "--rate", "10", "--term", "36"},
                "unknown option --ammount; did you mean --amount?"},
        Refusal{"capitals", loan({"--Balloon", "84"}), "unknown option --Balloon; did you mean --balloon?"},
        Refusal{"twoAsNear", loan({"--rata", "9"}), "unknown option --rata; did you mean --rate?"},
        Refusal{"theStartOfSeveral", loan({"--first", "12"}),
                "unknown option --first; did you mean --first-rate-change, --first-payment-change or --first-payment?"},
        Refusal{"oneDash", loan({"-term", "360"}), "unknown option -term; did you mean --term?"},
        Refusal{"nothingNear", loan({"--colour", "red"}), "unknown option --colour (kvcalc --help lists them)"},
        // an option's value that looks like an option is its value, not an unknown option
        Refusal{"afterAValue", loan({"--description", "-x", "--baloon", "84"}),
                "unknown option --baloon; did you mean --balloon?"},
        Refusal{"outputOption", loan({"--sumary"}), "unknown option --sumary; did you mean --summary?"}),
    [](const auto& i) { return std::string(i.param.id); });

// Here the option is known and its value, or its company, is refused. Case counts: 'CSV' is no
// format, but csv is suggested. In a joined type such as biweekly+ajustable just the bad part is
// quoted, and a value with no near name gets the list of valid ones instead of a suggestion.
INSTANTIATE_TEST_SUITE_P(
    Values, KvcalcSuggests,
    ::testing::Values(
        Refusal{"type", loan({"--type", "gme"}), "--type: 'gme' is not a loan type; did you mean gem?"},
        Refusal{"typeInAPair", loan({"--type", "biweekly+ajustable"}),
                "--type: 'ajustable' is not a loan type; did you mean adjustable?"},
        Refusal{"typeNothingNear", loan({"--type", "balloon"}),
                "--type: 'balloon' is not a loan type (fixed, biweekly, gem, buydown, equal, adjustable, "
                "interest-only, step, gpm1 ... gpm5)"},
        Refusal{"format", loan({"--format", "jsn"}), "--format: 'jsn' is not a format; did you mean json?"},
        Refusal{"formatCapitals", loan({"--format", "CSV"}), "--format: 'CSV' is not a format; did you mean csv?"},
        Refusal{"insuranceCase", loan({"--insurance", "f"}), "--insurance: 'f' is not a premium basis; did you mean F?"},
        Refusal{"insuranceNone", loan({"--insurance", "nnoe"}),
                "--insurance: 'nnoe' is not a premium basis; did you mean none?"},
        Refusal{"jobs", {"--batch", "loans.csv", "--jobs", "0"}, "--jobs: '0' is not a number of threads from 1 to 1024"},
        Refusal{"jobsNotANumber", {"--batch", "loans.csv", "--jobs", "all"},
                "--jobs: 'all' is not a number of threads from 1 to 1024"},
        Refusal{"summaryWithAFormat", loan({"--summary", "--format", "csv"}),
                "--summary: only with the table (no --format or --chart)"},
        Refusal{"summaryWithABatch", {"--batch", "loans.csv", "--summary"}, "--summary: not with --batch"},
        Refusal{"keepInputsAlone", loan({"--keep-inputs"}), "--keep-inputs: only with --batch"}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

TEST(KvcalcSuggests, ABatchLinesValue) {
  const ToolRun run = runKvcalc({"--batch", "-"}, RunOptions{.input = "amount,rate,term,type\n1000,10,36,stpe\n"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kvcalc: standard input line 2: --type: 'stpe' is not a loan type; did you mean step?\n");
}

TEST(KvcalcHelp, GroupsEveryOptionOnceInLinesOfTheTerminalsWidth) {
  std::vector<std::string_view> expected;
  for (const LoanOption& o : loan::termRows()) expected.push_back(o.name);
  for (const ToolOption& o : kToolOptions) expected.push_back(o.name);
  std::vector<std::string_view> shown = helpOptionNames();
  std::sort(expected.begin(), expected.end());
  // Both lists are sorted because the help groups options in its own order. Duplicates stay in, so
  // an option shown in two groups fails the comparison just as a forgotten one does.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, expected) << "every option in exactly one group";

  const ToolRun run = runKvcalc({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.empty());
  const auto lines = linesOf(run.out);
  std::vector<std::string> titles;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    EXPECT_LE(line.size(), 80u) << line;
    for (const char* leftover : {"TEXT:", "UINT", "[1 - 1024]", "{table"}) {
      EXPECT_EQ(line.find(leftover), std::string::npos) << line;
    }
    // A title is an unindented line ending in a colon with an indented line below it; without the
    // last condition a sentence that ends in a colon would count. The bound on k keeps the last
    // line from looking past the end.
    const bool listFollows = k + 1 < lines.size() && lines[k + 1].rfind("  ", 0) == 0;
    // The test for an empty line must come first, since back() on an empty string is undefined.
    if (!line.empty() && line[0] != ' ' && line.back() == ':' && listFollows) titles.push_back(line);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "Loan:", "Loan type terms:", "Adjustable rates as written today:",
                        "Property, escrow and the Loan Estimate:", "Annual percentage rate and dates:",
                        "Extra payments:", "Output:", "Batch:", "Cash flows:", "Questions of loans:", "Examples:"}));
  // each option's line begins the same way: two blanks, the option, its value, and its text in one column
  for (const char* line : {"  --amount AMOUNT               loan amount", "  --summary                     the table",
                           "  --jobs N                      with --batch"}) {
    // The newline put in front ties the match to the start of a line.
    EXPECT_NE(run.out.find(std::string("\n") + line), std::string::npos) << line;
  }
}

TEST(KvcalcHelp, TheExamplesRun) {
  const ToolRun help = runKvcalc({"--help"});
  // If the help lost its Examples heading, find would give npos and substr would throw, which
  // fails the test.
  const auto lines = linesOf(help.out.substr(help.out.find("\nExamples:")));
  int ran = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    // Examples that begin with another option are passed over; these carry their whole loan on the
    // command line.
    if (line.rfind("  kvcalc --amount", 0) != 0) continue;
    // Nine characters are dropped, two blanks and "kvcalc ", which leaves the arguments alone.
    std::string command = line.substr(9);
    // An example broken with a backslash is joined to its next line, and k moves on so that line
    // is not looked at again. One continuation is joined, so an example over three lines would run
    // incomplete.
    if (command.back() == '\\') command = command.substr(0, command.size() - 1) + lines[++k];
    std::vector<std::string> args;
    std::istringstream words(command);
    // Words are split at blanks with no shell quoting, so a quoted value in an example would reach
    // the tool in pieces.
    for (std::string w; words >> w;) args.push_back(w);
    const ToolRun run = runKvcalc(args);
    EXPECT_EQ(run.status, 0) << command << ": " << run.err;
    ++ran;
  }
  // Without this count the test would pass when no line of the help matched.
  EXPECT_GE(ran, 3);
}

TEST(KvcalcTable, TheBalloonLineOnlyWithABalloon) {
  const ToolRun plain = runKvcalc(loan({}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The newline right after 360 is the point: any balloon text on the line would break the match.
  EXPECT_NE(plain.out.find("\nTerm in months            360\n"), std::string::npos);
  const ToolRun balloon = runKvcalc(loan({"--balloon", "84"}));
  ASSERT_EQ(balloon.status, 0) << balloon.err;
  EXPECT_NE(balloon.out.find("\nTerm in months            360   balloon term 84\n"), std::string::npos);
}

TEST(KvcalcTable, TheSummaryIsTheTableWithoutTheSchedule) {
  for (const auto& args : {loan({}), loan({"--extra", "200@13-", "--apr"}), loan({"--type", "gem"})}) {
    const ToolRun full = runKvcalc(args);
    std::vector<std::string> withSummary = args;
    withSummary.emplace_back("--summary");
    const ToolRun summary = runKvcalc(withSummary);
    ASSERT_EQ(full.status, 0) << full.err;
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(summary.err, full.err) << "the same warnings";
    // The schedule begins at its heading, which follows a blank line.
    const std::size_t schedule = full.out.find("\n\nperiod ");
    ASSERT_NE(schedule, std::string::npos);
    // The first of the two newlines is kept, as it ends the summary's last line: with the match at
    // offset 900, the first 901 characters must be the summary.
    EXPECT_EQ(summary.out, full.out.substr(0, schedule + 1));
    EXPECT_NE(summary.out.find("Final period"), std::string::npos);
  }
}

}  // namespace
}  // namespace kv::kvcalc::testing
