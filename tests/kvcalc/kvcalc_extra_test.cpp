// kvcalc --extra: the borrower's question answered in every output, for every loan kind, and refused input.
#include "kvcalc_runner.hpp"

#include "loan_file.hpp"
#include "report_pdf.hpp"
#include "worksheet/pdf_tools.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace kv::kvcalc::testing {
namespace {

using Json = nlohmann::json;

// Builds the loan that most figures here are worked from. Insurance is set to none, so a payment
// is principal and interest alone: 66.44 + 848.30 = 914.74 in period 60. The caller's options come
// after these, and --extra may be among them more than once.
std::vector<std::string> loan(std::initializer_list<std::string> more) {
  std::vector<std::string> a{"--amount", "100000", "--rate", "10.5", "--term", "360", "--insurance", "none"};
  a.insert(a.end(), more);
  return a;
}

// Takes the arguments by value because it adds to them. A refused run is recorded as a failure and
// gives back a null value, in which contains() finds nothing, so callers ask for a key with ASSERT
// before they read further.
Json jsonOf(std::vector<std::string> args) {
  args.insert(args.end(), {"--format", "json"});
  const ToolRun run = runKvcalc(args);
  // An ASSERT cannot stand here, because it returns without a value and this function has one to
  // return.
  EXPECT_EQ(run.status, 0) << run.err;
  // Text is parsed after a successful run only: the parser throws on empty input, which would hide
  // the message reported above.
  return run.status == 0 ? Json::parse(run.out) : Json{};
}

// 100,000.00 at 10.500 % for 360 months (914.74): 200 more each month from the second year, or 10,000 once
// in year five. The figures agree with a period-by-period sum worked apart from the engine.
TEST(KvcalcExtra, AnswersTheBorrowersQuestion) {
  // The amounts are text because the JSON holds them as strings with two decimals, and they are
  // compared to the cent. The periods are numbers there.
  struct Case {
    const char* extra;
    int finalPeriod;
    const char* totalInterest;
    const char* totalExtra;
    const char* interestSaved;
  };
  // In the first case the extras run from period 13 to 186, which is 174 times 200.00 or
  // 34,800.00; period 187 pays just what is still owed and takes none. The interest saved is
  // 229,306.40 - 105,306.19 = 124,000.21.
  for (const Case& c : {Case{"200@13-", 187, "105306.19", "34800.00", "124000.21"},
                        Case{"10000@60", 265, "151601.03", "10000.00", "77705.37"}}) {
    const Json j = jsonOf(loan({"--extra", c.extra}));
    // The object is const, and reading a missing key from a const JSON object is undefined, so the
    // key is asserted first.
    ASSERT_TRUE(j.contains("withoutExtra")) << c.extra;
    EXPECT_EQ(j["results"]["finalPeriod"], c.finalPeriod) << c.extra;
    EXPECT_EQ(j["results"]["totalInterest"], c.totalInterest) << c.extra;
    EXPECT_EQ(j["results"]["totalExtra"], c.totalExtra) << c.extra;
    EXPECT_EQ(j["withoutExtra"]["finalPeriod"], 360);
    // Without extras, 360 payments of 914.74 come to 329,306.40, and taking off the 100,000.00
    // lent leaves this interest.
    EXPECT_EQ(j["withoutExtra"]["totalInterest"], "229306.40");
    EXPECT_EQ(j["withoutExtra"]["totalPaid"], "329306.40");
    EXPECT_EQ(j["withoutExtra"]["periodsSaved"], 360 - c.finalPeriod);
    EXPECT_EQ(j["withoutExtra"]["interestSaved"], c.interestSaved) << c.extra;
    // One entry for each period up to the payoff, with none after it. The ASSERT also keeps back()
    // from being called on an empty schedule.
    ASSERT_EQ(j["schedule"].size(), static_cast<std::size_t>(c.finalPeriod));
    EXPECT_EQ(j["schedule"].back()["balance"], "0.00");
  }

  // Array places count from 0 and periods from 1, so place 12 is period 13, the first with an
  // extra. Its balance is 99,499.48 - 44.12 - 200.00 = 99,255.36.
  const Json monthly = jsonOf(loan({"--extra", "200@13-"}));
  EXPECT_EQ(monthly["schedule"][11]["extra"], "0.00");
  EXPECT_EQ(monthly["schedule"][12]["extra"], "200.00");
  EXPECT_EQ(monthly["schedule"][12]["balance"], "99255.36");
  EXPECT_EQ(monthly["schedule"][186]["payment"], "364.55") << "the last payment is what was owed";
}

// The two layouts place the new column differently: the table has it before the balance, while the
// CSV adds it after the balance and so leaves the other columns where they were.
TEST(KvcalcExtra, TableAndCsvShowTheExtrasAndTheComparison) {
  ToolRun run = runKvcalc(loan({"--extra", "10000@60"}));
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line :
       {"Total extra payments      10000.00\n", "Final period              265\n", "Without the extra payments\n",
        "  Final period            360\n", "  Total interest          229306.40\n", "  Periods saved           95\n",
        "  Interest saved          77705.37\n",
        "period     principal      interest  insurance       payment       extra       balance\n",
        "    60         66.44        848.30       0.00        914.74    10000.00      86881.61\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line;

  // Pays in period 12 and every twelfth period after it until the payoff. Period 12 therefore ends
  // at 99,499.48 - 1,000.00 = 98,499.48, and period 13 shows an extra of 0.00.
  run = runKvcalc(loan({"--extra", "1000@12-/12", "--format", "csv"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "period,principal,interest,insurance,payment,balance,extra");
  // The newline in front ties the match to the start of a row; "12," alone could also be the end
  // of period 112.
  EXPECT_NE(run.out.find("\n12,43.74,871.00,0.00,914.74,98499.48,1000.00\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n13,52.87,861.87,0.00,914.74,98446.61,0.00\n"), std::string::npos);

  // without --extra nothing of this shows
  run = runKvcalc(loan({"--format", "csv"}));
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "period,principal,interest,insurance,payment,balance");
  EXPECT_FALSE(jsonOf(loan({})).contains("withoutExtra"));
}

// Two extras overlap here: period 60 gets 200.00 and 10,000.00, shown as 10,200.00. The PAYMENT
// column leaves the extras out of each row but its total counts them: 148,200.41 + 40,000.00 =
// 188,200.41. Trailing spaces and the CR LF are part of the match, so the column widths are held
// too.
TEST(KvcalcExtra, TheReportShowsThemInItsEightyColumns) {
  const ToolRun run = runKvcalc(loan({"--extra", "200@13-", "--extra", "10000@60", "--format", "report",
                                      "--report-date", "01/01/27", "--report-time", "10:00:00"}));
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line : {"         Extra payments: 200.00 every period from 13 to payoff",
                           "                         10,000.00 in period 60",
                           "           Final period:            163           360           197",
                           "         Total interest:      88,200.41    229,306.40    141,105.99",
                           "            PRINCIPAL      INTEREST       PAYMENT        EXTRA        BALANCE   \r\n",
                           "    12.         43.74        871.00        914.74                   99,499.48   \r\n",
                           "    60.        167.65        747.09        914.74    10,200.00      75,014.57   \r\n",
                           "   163.         12.42           .11         12.53                               \r\n",
                           "           100,000.00     88,200.41    188,200.41    40,000.00                  \r\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
}

// The PDF holds the report with its extras, and its chart page says what they save; the chart alone takes them.
TEST(KvcalcExtra, ThePdfAndTheChartShowThemToo) {
  const services::testing::TempDir dir;
  const std::filesystem::path pdf = dir.path() / "extra.pdf";
  const ToolRun run = runKvcalc(loan({"--extra", "200@13-", "--format", "pdf", "--output", pdf.string()}));
  ASSERT_EQ(run.status, 0) << run.err;
  // The text reader below needs the character pitch of the page to put the words back into
  // columns, and the pitch comes from the layout for Letter paper.
  const auto geometry = worksheet::reportGeometry(worksheet::Paper::Letter);
  ASSERT_TRUE(geometry.has_value());
  const auto pages = worksheet::testing::pdfTextPages(pdf, geometry->pitch);
  // Must stop the test on a wrong count, since the checks below read pages by their place: 0 is
  // the summary, 1 the first report page and 3 the first page of the schedule.
  ASSERT_EQ(pages.size(), 8u) << "the summary, page 1, the chart page, the 187 periods on 4 pages and the years";
  const auto holds = [](const std::vector<std::string>& page, const std::string& text) {
    return std::any_of(page.begin(), page.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
  };
  // the summary counts the extras in what the borrower pays: the finance charge is the interest
  const auto words = [](std::string s) {
    // Drops leading spaces and shrinks each run of spaces to one, so the summary is checked for
    // its words and not for its spacing. One space may stay at the end of a line.
    std::string out;
    for (char c : s)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
  };
  // Lines are joined with a newline between them, so an expected text cannot match across two
  // lines.
  std::string summary;
  for (const std::string& line : pages[0]) summary += words(line) + "\n";
  for (const char* line :
       {"FINANCE CHARGE 105,306.19 the dollars", "TOTAL OF PAYMENTS 205,306.19 paid",
        "EXTRA PAYMENTS 34,800.00 paid off in period 187", "INTEREST WITHOUT THEM 229,306.40 paid off in period 360",
        "INTEREST SAVED 124,000.21 and 173 periods"})
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
  EXPECT_TRUE(holds(pages[1], "         Extra payments: 200.00 every period from 13 to payoff"));
  EXPECT_TRUE(holds(pages[1], "           Final period:            187           360           173"));
  EXPECT_TRUE(holds(pages[3], "            PRINCIPAL      INTEREST       PAYMENT        EXTRA        BALANCE"));
  EXPECT_TRUE(holds(pages[3], "    13.         44.12        870.62        914.74       200.00      99,255.36"));
  // Counts pages from 1, unlike the list above: this 3 is the chart page, which stands at place 2
  // there.
  const std::string chart = worksheet::testing::pdfPageText(pdf, 3);
  EXPECT_NE(chart.find("EXTRA PAYMENTS $34,800.00: PAID OFF IN PERIOD 187 INSTEAD OF 360"), std::string::npos) << chart;
  EXPECT_NE(chart.find("SAVED: 173 PERIODS AND $124,000.21 OF INTEREST"), std::string::npos);
  EXPECT_NE(chart.find("WITHOUT THEM"), std::string::npos);
  EXPECT_NE(chart.find("EXTRA PRINCIPAL"), std::string::npos);

  // The chart goes to its own file beside the normal output. The check is that the file exists;
  // its content is not read.
  const ToolRun svg = runKvcalc(loan({"--extra", "200@13-", "--chart", (dir.path() / "chart.svg").string()}));
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "chart.svg"));
}

// Every kind takes extras; where the payments are fixed in advance the loan ends sooner.
TEST(KvcalcExtra, EveryLoanKindTakesThem) {
  // clang-format off
  const std::vector<std::string> arm{"--index", "8", "--margin", "2.5", "--first-rate-change", "12",
                                     "--rate-change-frequency", "12", "--first-payment-change", "13",
                                     "--payment-change-frequency", "12"};
  // clang-format on
  struct Kind {
    const char* name;
    std::vector<std::string> args;
    // True asks for at least one period saved. False asks only that no period is lost, and the
    // interest saved then has to show the effect.
    bool shortens;
  };
  // Works on a copy, so the three adjustable kinds can share one set of terms. Those terms give 8
  // + 2.5 = 10.5, the same as the note rate.
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // The rows of a step or buydown loan end at the note rate of 10.5 and their terms fill the loan
  // exactly, as in 12 + 12 + 336 = 360; other values risk being refused before any extra is
  // computed.
  const std::vector<Kind> kinds{
      {"fixed", {}, true},
      {"biweekly", {"--type", "biweekly"}, true},
      {"gem", {"--type", "gem"}, true},
      {"buydown",
       {"--type", "buydown", "--step", "8.5:12:360:O", "--step", "9.5:12:360:O", "--step", "10.5:336:360:O"},
       true},
      {"equal", {"--type", "equal", "--qualifying-rate", "8.5"}, true},
      {"interest-only", {"--type", "interest-only"}, false},
      {"step", {"--type", "step", "--step", "9:24:360:O", "--step", "10.5:336:360:O"}, true},
      {"interest-only+step", {"--type", "interest-only", "--type", "step", "--step", "10.5:360:360:R"}, false},
      {"gpm1", {"--type", "gpm1"}, true},
      {"gpm5", {"--type", "gpm5"}, true},
      {"adjustable", with({"--type", "adjustable"}, arm), false},
      {"biweekly+adjustable", with({"--type", "biweekly+adjustable"}, arm), false},
      {"adjustable+gpm2", with({"--type", "adjustable+gpm2"}, arm), false},
  };
  for (const Kind& k : kinds) {
    // One extra of 5,000.00 in period 6, which is place 5 of the schedule. Insurance is not set
    // here, unlike in loan().
    std::vector<std::string> args{"--amount", "100000", "--rate", "10.5", "--term", "360", "--extra", "5000@6"};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const Json j = jsonOf(args);
    ASSERT_TRUE(j.contains("withoutExtra")) << k.name;
    EXPECT_EQ(j["results"]["totalExtra"], "5000.00") << k.name;
    EXPECT_EQ(j["schedule"][5]["extra"], "5000.00") << k.name;
    const int saved = j["withoutExtra"]["periodsSaved"];
    if (k.shortens) EXPECT_GT(saved, 0) << k.name;
    else EXPECT_GE(saved, 0) << k.name;
    const std::string interestSaved = j["withoutExtra"]["interestSaved"];
    // Amounts are text, so the sign is read from the first character. With the next check this
    // makes the saving more than zero.
    EXPECT_NE(interestSaved.front(), '-') << k.name;
    EXPECT_NE(interestSaved, "0.00") << k.name;
  }
}

// A loan file's XTRA rows, as the program saves them, computed by --loan; a row the program would refuse at F3
// is refused by its row and field.
TEST(KvcalcExtra, ALoanFilesExtrasAreComputedAndItsBadRowsRefused) {
  const services::testing::TempDir dir;
  namespace e = worksheet::screens::kva001;
  namespace p = worksheet::screens::kva001p;
  // Writes a loan file with a single extra payment and returns its path. The period is the one
  // thing that varies: 60 lies within the term, 361 is one past it.
  const auto save = [&](const std::string& name, std::int64_t firstPeriod) {
    auto sheet = std::make_unique<worksheet::Worksheet>();
    sheet->entry.setUnits(e::kTerm, 360);
    // Units are whole numbers of the smallest step of a field: 10500 is 10.500 percent, and the
    // amount 10000000 is 100,000.00 in cents.
    sheet->entry.setUnits(e::kRate, 10500);
    sheet->entry.setUnits(e::kAmount, 10000000);
    for (int k = 1; k <= worksheet::box::kCount; ++k) sheet->entry.setField(e::boxField(k), " ");
    for (int r = 1; r <= worksheet::screens::kva001a::kRows; ++r)
      sheet->variableTerms.setField(worksheet::screens::kva001a::basisField(r), r == 1 ? "O" : " ");
    // Row 2 is filled and row 1 left alone, so the refusal below must name the row of the file and
    // not count the filled ones.
    sheet->extraPayments.setUnits(p::amountField(2), 1000000);
    sheet->extraPayments.setUnits(p::firstField(2), firstPeriod);
    sheet->extraPayments.setUnits(p::lastField(2), firstPeriod);  // once
    const std::filesystem::path path = dir.path() / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before kvcalc opens it. Binary mode keeps the bytes from being translated.
    std::ofstream(path, std::ios::binary) << worksheet::loanFileBytes(worksheet::loanFileOf(*sheet));
    return path.string();
  };
  // The same loan as 10000@60 on the command line, so the same figures are expected: payoff in
  // period 265 and 77,705.37 saved.
  const Json j = jsonOf({"--loan", save("LOAN1.KV$", 60), "--insurance", "none"});
  EXPECT_EQ(j["results"]["finalPeriod"], 265);
  EXPECT_EQ(j["results"]["totalExtra"], "10000.00");
  EXPECT_EQ(j["withoutExtra"]["interestSaved"], "77705.37");
  // --extra beside the file's rows adds to them
  EXPECT_EQ(j["schedule"][59]["extra"], "10000.00");
  const Json both = jsonOf({"--loan", save("LOAN1.KV$", 60), "--insurance", "none", "--extra", "200@13-"});
  // The file's row and the option together are the pair of extras in the report test, which also
  // ends in period 163.
  EXPECT_EQ(both["results"]["finalPeriod"], 163);

  const std::string bad = save("LOAN2.KV$", 361);
  const ToolRun run = runKvcalc({"--loan", bad});
  EXPECT_EQ(run.status, 2);
  // The message starts with the file's path instead of an option, because the bad value came from
  // there.
  EXPECT_EQ(run.err, "kvcalc: " + bad + ": extra payments row 2: FIRST starts after the last period, 360\n");
}

TEST(KvcalcExtra, ABatchColumnHoldsSeveral) {
  const std::string csv =
      "amount,rate,term,insurance,extra\n"
      "100000,10.5,360,none,200@13-\n"
      "100000,10.5,360,none,200@13-;10000@60\n"
      "100000,10.5,360,none,\n"
      "100000,10.5,360,none,200@400\n";
  // A batch named "-" is read from standard input, which the runner fills from this text.
  // Semicolons separate several extras in one cell.
  const ToolRun run = runKvcalc({"--batch", "-"}, RunOptions{.input = csv});
  // One bad row is enough for status 2, yet the other rows are still computed and printed.
  EXPECT_EQ(run.status, 2);
  std::istringstream lines(run.out);
  std::string header, one, two, none, bad;
  std::getline(lines, header);
  std::getline(lines, one);
  std::getline(lines, two);
  std::getline(lines, none);
  std::getline(lines, bad);
  EXPECT_EQ(header,
            "line,payment,total-interest,final-period,apr,odd-days,error,total-paid,total-of-payments,interest-saved");
  // the total paid and the total of payments (the disclosure's, without a premium here) both count the extras,
  // so that the finance charge is the interest paid; the interest saved is against the loan without extras
  EXPECT_EQ(one, "2,914.74,105306.19,187,,,,205306.19,205306.19,124000.21");
  // An empty cell means no extras, and the last column then stays empty instead of showing a
  // saving of 0.00.
  EXPECT_EQ(none, "4,914.74,229306.40,360,,,,329306.40,329306.40,");
  EXPECT_EQ(two.substr(0, 2), "3,");
  EXPECT_NE(two.find(",914.74,"), std::string::npos);
  EXPECT_NE(bad.find("--extra: '200@400' starts after the last period, 360"), std::string::npos) << bad;
}

struct BadExtra {
  const char* id;
  const char* value;
  // What follows the quoted value in the message; the test adds the rest of the line.
  const char* what;
};

class KvcalcBadExtra : public ::testing::TestWithParam<BadExtra> {};

// A valid --extra comes before the bad one, so the message has to quote the value at fault. It
// gives no position, unlike the messages for --step.
TEST_P(KvcalcBadExtra, IsOneLineNamingTheOptionAndStatusTwo) {
  const BadExtra& c = GetParam();
  const ToolRun run = runKvcalc(loan({"--extra", "200@13-", "--extra", c.value}));
  EXPECT_EQ(run.status, 2) << c.id;
  EXPECT_EQ(run.err, "kvcalc: --extra: '" + std::string(c.value) + "' " + c.what + "\n") << c.id;
  EXPECT_TRUE(run.out.empty()) << c.id;
}

// the worksheet's KVA001P has 12 rows and a loan file holds 12: a 13th, given or added to a file's, is refused
TEST(KvcalcExtra, TwelveAtMost) {
  std::vector<std::string> args = loan({});
  // Gives 10@1 to 10@12, one extra in each of the first twelve periods. The same list gets its
  // thirteenth below, so the two runs differ in that alone.
  for (int k = 1; k <= 12; ++k) args.insert(args.end(), {"--extra", "10@" + std::to_string(k)});
  EXPECT_EQ(runKvcalc(args).status, 0);
  args.insert(args.end(), {"--extra", "10@13"});
  const ToolRun run = runKvcalc(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "kvcalc: --extra: '10@13' is one more than the 12 extra payments a loan holds (the worksheet's rows)\n");
  const ToolRun batch =
      runKvcalc({"--batch", "-"}, {.input = "amount,rate,term,extra\n100000,10.5,360,"
                                            "1@1;1@2;1@3;1@4;1@5;1@6;1@7;1@8;1@9;1@10;1@11;1@12;1@13\n"});
  // The comma in front ties the text to the start of a CSV field.
  EXPECT_NE(batch.out.find(",--extra: '1@13' is one more than the 12"), std::string::npos) << batch.out;
}

// Shared by the values that cannot be read at all. A step is allowed only after the dash:
// 1000@12-/12 is well formed and 1@1/12 is not.
constexpr const char* kShape = "is not AMOUNT@FIRST[-[LAST][/EVERY]] (e.g. 200@13-, 10000@60 or 1000@12-/12)";

// Several rows sit just past a limit: 100000.01 is one cent more than the loan, and 361 one period
// past its term. A value like 1@5-0 can be read, so it is refused for its range and not for its
// shape.
INSTANTIATE_TEST_SUITE_P(
    Values, KvcalcBadExtra,
    ::testing::Values(BadExtra{"zero", "0@13-", "pays nothing: the amount must not be zero"},
                      BadExtra{"moreThanTheLoan", "100000.01@1", "is more than the loan amount"},
                      BadExtra{"pastTheTerm", "200@361", "starts after the last period, 360"},
                      BadExtra{"periodZero", "200@0-", "starts in period 0: periods count from 1"},
                      BadExtra{"stepZero", "200@13-/0", "has a step of zero"},
                      BadExtra{"endsBeforeItStarts", "200@20-10", "ends before it starts"},
                      BadExtra{"noPeriod", "200", kShape}, BadExtra{"negative", "-200@13", kShape},
                      BadExtra{"letters", "200@x", kShape}, BadExtra{"threeDecimals", "200.001@13", kShape},
                      BadExtra{"badStep", "200@13-/x", kShape},
                      // a last period of 0 is no "to payoff", and a step needs the dash
                      BadExtra{"lastPeriodZero", "1@5-0", "ends before it starts"},
                      BadExtra{"stepWithoutDash", "1@1/12", kShape}, BadExtra{"emptyStep", "200@13-/", kShape},
                      BadExtra{"twoRanges", "200@13-20-30", kShape}, BadExtra{"noFirstPeriod", "200@-20", kShape}),
    [](const auto& param) { return std::string(param.param.id); });

}  // namespace
}  // namespace kv::kvcalc::testing
