// Today's loans from the shell: --caps with an index path, the insurance's end by the property's value, escrow
// and the Loan Estimate's figures, in the table, the JSON and the PDF; refusals by option and reason.
#include "kvcalc_runner.hpp"
#include "report_pdf.hpp"
#include "worksheet/pdf_tools.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace kv::kvcalc::testing {
namespace {

namespace fs = std::filesystem;

// 225,000.00 at 3.000 % over 360, a 5/1 with 2/2/5 caps on 2.250 + 2.750, on 250,000.00 with 3,000.00 of taxes
// and 1,200.00 of homeowner's insurance a year (the loan model's hand-worked Loan Estimate case).
std::vector<std::string> fiveOne(std::initializer_list<std::string> more = {}, const std::string& caps = "2/2/5") {
  // The caps are a parameter of their own so that a test can change them without giving --caps
  // twice; everything else is appended through more. Derived figures used below are index plus
  // margin, 2.250 + 2.750 = 5.000, loan to value, 225,000 / 250,000 = 90 percent, and escrow,
  // 4,200 / 12 = 350.00 a month.
  std::vector<std::string> a{"--amount",
                             "225000",
                             "--rate",
                             "3",
                             "--term",
                             "360",
                             "--type",
                             "adjustable",
                             "--index",
                             "2.25",
                             "--margin",
                             "2.75",
                             "--caps",
                             caps,
                             "--fixed-months",
                             "60",
                             "--property-value",
                             "250000",
                             "--property-taxes",
                             "3000",
                             "--homeowners-insurance",
                             "1200"};
  a.insert(a.end(), more);
  return a;
}

TEST(KvcalcTodaysLoans, TheLoanEstimateInJsonIsTheHandWorkedOne) {
  std::vector<std::string> args = fiveOne({"--loan-estimate", "--format", "json"});
  const ToolRun run = runKvcalc(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  const auto& r = j.at("results");
  EXPECT_EQ(r.at("payment"), "948.61");
  // The index does not move, so the rate changes once: from 3.000 to 5.000 in period 61, which is
  // just what the first cap of 2 allows. Later changes leave it at 5.000 and add no further entry.
  EXPECT_EQ(r.at("ratePath").size(), 2u);
  EXPECT_EQ(r.at("ratePath")[1].at("rate"), "5.000");
  EXPECT_EQ(r.at("ratePath")[1].at("firstPeriod"), 61);
  EXPECT_EQ(r.at("loanToValue"), "90.000");
  // 78 percent of 250,000 is 195,000. The balance is 200,039.27 after period 60 and about 336 of
  // principal is paid in period 61, a little more each month, so it gets below that mark with the
  // payment of period 75.
  EXPECT_EQ(r.at("insuranceEnd").at("lastPeriod"), 75);
  EXPECT_EQ(r.at("insuranceEnd").at("reason"), "balance");
  EXPECT_EQ(r.at("escrow").at("monthlyEscrow"), "350.00");
  // The sum is 948.61 of principal and interest, 46.43 of insurance and 350.00 of escrow.
  EXPECT_EQ(r.at("escrow").at("totalMonthlyPayment"), "1345.04");
  EXPECT_EQ(r.at("escrow").at("inFinanceCharge"), false);
  // The schedule counts from 0, so entry 60 is period 61, the first at 5.000 percent: the
  // remaining 200,039.27 spread over 300 payments.
  EXPECT_EQ(j.at("schedule")[60].at("payment"), "1169.41");
  const auto& e = j.at("loanEstimate");
  const auto& columns = e.at("projectedPayments");
  // A wrong count must stop the test here, since the loop below indexes the columns by the
  // expected list.
  ASSERT_EQ(columns.size(), 4u);
  // Each row holds first year, last year, lowest and highest principal and interest, and
  // insurance. The highest follows the caps: 3 + 2 = 5 percent in year 6, 5 + 2 = 7 in year 7,
  // then 8 instead of 9, because the lifetime cap stops at 3 + 5. The lowest stays that of 2.750
  // percent. Insurance ends with period 75, the third month of year 7, so that year's figure drops
  // and the next is zero.
  const std::vector<std::tuple<int, int, std::string, std::string, std::string>> expected{
      {1, 5, "948.61", "948.61", "46.43"},
      {6, 6, "922.80", "1169.41", "41.28"},
      {7, 7, "922.80", "1406.20", "10.19"},
      {8, 30, "922.80", "1528.59", "0.00"},
  };
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto& [first, last, low, high, insurance] = expected[k];
    EXPECT_EQ(columns[k].at("firstYear"), first) << k;
    EXPECT_EQ(columns[k].at("lastYear"), last) << k;
    EXPECT_EQ(columns[k].at("principalAndInterest").at("min"), low) << k;
    EXPECT_EQ(columns[k].at("principalAndInterest").at("max"), high) << k;
    EXPECT_EQ(columns[k].at("mortgageInsurance"), insurance) << k;
  }
  EXPECT_EQ(e.at("adjustableInterestRate").at("maximumRate"), "8.000");
  // Without a floor the lowest rate is the margin; the lifetime cap alone would allow 3 - 5, less
  // than zero.
  EXPECT_EQ(e.at("adjustableInterestRate").at("minimumRate"), "2.750");
  EXPECT_EQ(e.at("adjustablePayment").at("maximumPayment"), "1528.59");
  EXPECT_EQ(e.at("inFiveYears").at("paid"), "59579.76");
  // 225,000.00 less this principal is 200,039.27, the balance from which the payment of period 61
  // is worked out, so the two expectations must change together.
  EXPECT_EQ(e.at("inFiveYears").at("principal"), "24960.73");
  EXPECT_EQ(e.at("totalInterestPercentage"), "81.218");
  // Caps typed as 2/2/5 come back with three decimals each.
  EXPECT_EQ(j.at("inputs").at("caps"), "2.000/2.000/5.000");
}

TEST(KvcalcTodaysLoans, TheTableShowsTheInsurancesEndTheEscrowAndTheEstimate) {
  const ToolRun run = runKvcalc(fiveOne({"--loan-estimate", "--summary", "--first-payment", "020127"}));
  ASSERT_EQ(run.status, 0) << run.err;
  // Every text has to lie within one printed line, so the insurance sentence is cut where the
  // table wraps it. Its date follows from the first payment: period 75 is 74 months after
  // 02/01/27, which is 04/01/33. The table puts a comma in 1,345.04 where the JSON has none.
  for (const char* text :
       {"Rates projected: 3.000 % from period 1, 5.000 % from period 61.",
        "Mortgage insurance ends after period 75 (due 04/01/33), when the", "Monthly escrow 350.00",
        "(not part of the finance charge)", "Estimated total monthly payment 1,345.04", "Years 1-5        Year 6",
        "First change          beginning of the 61st month", "Total interest percentage: 81.218 %"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

TEST(KvcalcTodaysLoans, AnIndexPathFromAFileOrByPeriod) {
  const services::testing::TempDir dir;
  const fs::path file = dir.path() / "index.txt";
  // The file mixes a comment, a blank line, a blank as separator and a comma as separator, all of
  // which the reader has to accept.
  std::ofstream(file) << "# a falling forecast\n1 0.25\n\n73, 0.25\n";
  // An index of 0.25 with the margin of 2.25 makes 2.50, below the floor of 3, so the path goes
  // down as far as the caps and the floor let it.
  const std::vector<std::string> loan{"--amount", "225000",     "--rate",         "6",    "--term",   "360",
                                      "--type",   "adjustable", "--margin",       "2.25", "--caps",   "2/2/5",
                                      "--floor",  "3",          "--fixed-months", "60",   "--format", "json"};
  std::vector<std::string> fromFile = loan;
  fromFile.insert(fromFile.end(), {"--index-path", file.string()});
  std::vector<std::string> byPeriod = loan;
  // The periods are given in falling order, while the file has them rising; equal paths below show
  // that the order does not count.
  byPeriod.insert(byPeriod.end(), {"--index-at", "73:0.25", "--index-at", "1:0.25"});
  const ToolRun a = runKvcalc(fromFile), b = runKvcalc(byPeriod);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // The rate path alone is compared, because the inputs part of the JSON may differ with the way
  // the path was given.
  const auto pathOf = [](const ToolRun& run) { return nlohmann::json::parse(run.out).at("results").at("ratePath"); };
  EXPECT_EQ(pathOf(a), pathOf(b));
  // 6.000 falls by the first cap to 4.000, then to the floor
  EXPECT_EQ(
      pathOf(a).dump(),
      R"([{"firstPeriod":1,"months":60,"rate":"6.000"},{"firstPeriod":61,"months":12,"rate":"4.000"},{"firstPeriod":73,"months":288,"rate":"3.000"}])");
}

TEST(KvcalcTodaysLoans, AnIndexPathByDateIsReadByThePeriodsItsDatesFallIn) {
  // payments due on the 1st from 02/01/25: a value of 01/15/30 holds from period 61 (due 02/01/30), one of 01/02/31
  // from period 73; a file gives the same by its MMDDYY lines, and the JSON gives the values back as they came
  const services::testing::TempDir dir;
  const fs::path file = dir.path() / "index.txt";
  // One line has the date as six digits and the other with slashes, and both forms must read
  // alike.
  std::ofstream(file) << "011530 1.13\n01/02/31 3.5\n";
  const std::vector<std::string> dated = fiveOne(
      {"--first-payment", "020125", "--index-at", "01/15/30:1.13", "--index-at", "010231:3.5", "--format", "json"});
  const std::vector<std::string> fromFile =
      fiveOne({"--first-payment", "020125", "--index-path", file.string(), "--format", "json"});
  // This is the reference run: 02/01/30 is 60 months after the first payment, so it is period 61,
  // and 02/01/31 is period 73.
  const std::vector<std::string> byPeriod =
      fiveOne({"--first-payment", "020125", "--index-at", "61:1.13", "--index-at", "73:3.5", "--format", "json"});
  const ToolRun a = runKvcalc(dated), b = runKvcalc(fromFile), c = runKvcalc(byPeriod);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  ASSERT_EQ(c.status, 0) << c.err;
  const auto pathOf = [](const ToolRun& run) { return nlohmann::json::parse(run.out).at("results").at("ratePath"); };
  EXPECT_EQ(pathOf(a), pathOf(c));
  EXPECT_EQ(pathOf(b), pathOf(c));
  // 1.13 + 2.75 is 3.88, which rounds to 3.875, the nearest eighth, and lies within 2 of the first
  // rate.
  EXPECT_EQ(pathOf(a).at(1).at("rate"), "3.875");
  // Dates lose their slashes and values get three decimals, whichever form was typed.
  EXPECT_EQ(nlohmann::json::parse(a.out).at("inputs").at("index-at").dump(), R"(["011530:1.130","010231:3.500"])");
  // Without --first-payment there are no due dates, so a date cannot be turned into a period and
  // the run is refused.
  const ToolRun undated = runKvcalc(fiveOne({"--index-at", "011530:1.13"}));
  EXPECT_EQ(undated.status, 2);
  EXPECT_NE(undated.err.find("--index-at: is given by date: the loan needs a first payment date"), std::string::npos)
      << undated.err;
  // The first payment date is given here, so the refusal comes from mixing the two forms and not
  // from a missing date.
  const ToolRun mixed =
      runKvcalc(fiveOne({"--first-payment", "020125", "--index-at", "011530:1.13", "--index-at", "73:3.5"}));
  EXPECT_NE(mixed.err.find("--index-at: mixes periods and dates"), std::string::npos) << mixed.err;
}

TEST(KvcalcTodaysLoans, RefusalsNameTheOptionAndTheReason) {
  // The first member is either one string, used as the caps, or an option with its value. Each
  // value lies just past its rule: a floor of 4 over a first rate of 3, 61 interest-only months
  // where the first change comes after 60, an index path that starts at 73 when a value is needed
  // in 61.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"2/2/1"}, "--caps: the lifetime cap 1.000 is below the first cap 2.000"},
      {{"--floor", "4"}, "--floor: is above the first rate 3.000"},
      {{"--index-at", "73:2"}, "--index-at: does not cover the term: the first change, in period 61"},
      {{"--interest-only-months", "61"}, "--interest-only-months: must end by the first change, after 60 months"},
      {{"2-2-5"}, "--caps: '2-2-5' is not FIRST/PERIODIC/LIFETIME"},
      {{"--insurance-end", "85"}, "--insurance-end: '85' is neither 78 (by law) nor 80 (the borrower asks)"},
      {{"--index-path", "/nonexistent/index.txt"}, "--index-path: /nonexistent/index.txt cannot be read"},
  };
  for (const auto& [more, message] : cases) {
    // a single value is the caps themselves
    std::vector<std::string> args = more.size() == 1 ? fiveOne({}, more[0]) : fiveOne();
    if (more.size() > 1) args.insert(args.end(), more.begin(), more.end());
    const ToolRun run = runKvcalc(args);
    EXPECT_EQ(run.status, 2) << message;
    // Only a part of standard error is matched, so text around the message may change without
    // breaking the case.
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  // fiveOne cannot serve for this run and the next, since its loan already has caps and is
  // adjustable.
  const ToolRun alone = runKvcalc({"--amount", "225000", "--rate", "3", "--term", "360", "--floor", "2"});
  EXPECT_NE(alone.err.find("--floor: only with --caps"), std::string::npos) << alone.err;
  const ToolRun step = runKvcalc({"--amount", "225000", "--rate", "3", "--term", "360", "--type", "step", "--step",
                                  "3:360:360:O", "--caps", "2/2/5", "--fixed-months", "60"});
  EXPECT_NE(step.err.find("--caps: only for adjustable loans"), std::string::npos) << step.err;
  // over the value by design is told, not refused; escrow of many payments is told too
  const ToolRun over = runKvcalc({"--amount", "225000", "--rate", "3", "--term", "360", "--property-value", "200000",
                                  "--property-taxes", "90000", "--summary"});
  // Status 0 together with text in standard error is the point: these are warnings, and the result
  // is still printed.
  EXPECT_EQ(over.status, 0) << over.err;
  EXPECT_NE(over.err.find("warning: the loan amount 225,000.00 is above the property value 200,000.00"),
            std::string::npos)
      << over.err;
  // 90,000 a year is 7,500.00 a month, while five times the payment of 948.61 is only 4,743.05.
  EXPECT_NE(over.err.find("warning: the monthly escrow 7,500.00 is more than 5 times the payment"), std::string::npos)
      << over.err;
}

TEST(KvcalcTodaysLoans, ThePdfHasALoanEstimatePageAfterTheSummary) {
  const services::testing::TempDir dir;
  const fs::path file = dir.path() / "estimate.pdf";
  const ToolRun run = runKvcalc(fiveOne({"--loan-estimate", "--format", "pdf", "--output", file.string(),
                                         "--report-date", "03/15/90", "--report-time", "14:05:09"}));
  ASSERT_EQ(run.status, 0) << run.err;
  // Pages count from 1 here. The end of the insurance must stay on the summary, with the
  // estimate's own figures following on page 2.
  const std::string summary = worksheet::testing::pdfPageText(file, 1);
  EXPECT_NE(summary.find("Mortgage insurance ends after period 75"), std::string::npos) << summary;
  const std::string estimate = worksheet::testing::pdfPageText(file, 2);
  for (const char* text : {"LOAN ESTIMATE FIGURES", "Years 8-30", "1,528.59", "Total interest percentage"}) {
    EXPECT_NE(estimate.find(text), std::string::npos) << text << "\n" << estimate;
  }
}

// The printed report's pages (split at form feeds), each line without its trailing blanks.
std::vector<std::vector<std::string>> reportPages(const std::string& bytes) {
  // Starts with one open page, to which lines are added until a form feed opens the next.
  std::vector<std::vector<std::string>> pages(1);
  // rfind with position 0 tests whether the text starts with an escape byte; if so, two bytes are
  // skipped, or they would become part of the first line and spoil its columns.
  std::size_t from = bytes.rfind('\x1b', 0) == 0 ? 2 : 0;
  while (from < bytes.size()) {
    // Looked for only where a line starts, so a form feed in the middle of a line stays part of
    // that line.
    if (bytes[from] == '\f') {
      pages.emplace_back();
      ++from;
      continue;
    }
    std::size_t end = bytes.find("\r\n", from);
    // A last line without a line end runs to the end of the text; from then moves past the size
    // and the loop stops.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    // For a line of blanks the search gives npos, and npos + 1 wraps to 0, so the line becomes
    // empty. It is still kept, because the tests address lines by their number on the page.
    line.erase(line.find_last_not_of(' ') + 1);
    pages.back().push_back(line);
    from = end + 2;
  }
  // A form feed at the very end opens a page that gets no lines, and it is dropped; empty input
  // gives no pages at all.
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

// The adjustable block of page 1: from its title to the rule under it.
std::vector<std::string> adjustableBlock(const std::vector<std::string>& page) {
  const auto title = std::find(page.begin(), page.end(), std::string(27, ' ') + "ADJUSTABLE RATE INFORMATION");
  // The search starts at the title, so rules higher up the page are passed over. Without a title
  // both iterators are the end and the block is empty, which fails the comparison instead of
  // crashing it.
  const auto rule = std::find(title, page.end(), std::string(80, '-'));
  // The braces build the vector from the range, title included and rule left out; iterators are
  // not strings, so no list of two elements is meant.
  return {title, rule};
}

TEST(KvcalcTodaysLoans, TheReportPrintsTheCapsTheLoanHasAndNoneOfTheProjectionsFields) {
  const std::string title = std::string(27, ' ') + "ADJUSTABLE RATE INFORMATION";
  struct Case {
    std::vector<std::string> more;
    std::vector<std::string> block;
  };
  // The expected lines have no trailing blanks, since reportPages cuts them. The cases show which
  // fields depend on the loan: the floor appears only when given and also raises the minimum rate
  // from 2.750 to 3.000, and a path replaces the index value. Path entries stand two to a row, so
  // the third date gets a row of its own.
  const std::vector<Case> cases{
      {{},
       {title, "", "", "                        INDEX %:  2.250             MARGIN %:  2.750",
        "                    FIRST CAP %:  2.000       PERIODIC CAP %:  2.000",
        "                 LIFETIME CAP %:  5.000",
        "                 MINIMUM RATE %:  2.750       MAXIMUM RATE %:  8.000",
        "                 FIXED (months):  60   CHANGE EVERY (months):  12",
        "                                                    ROUNDING: NEAREST 1/8 %"}},
      // a floor, interest only, rounding up and a path by date, an index of zero printed as a value
      {{"--floor", "3", "--rate-rounding", "up", "--interest-only-months", "60", "--first-payment", "020125",
        "--index-at", "01/15/30:1.13", "--index-at", "010231:0", "--index-at", "010232:4.5"},
       {title, "", "", "                        INDEX %: BY INDEX PATH      MARGIN %:  2.750",
        "                    FIRST CAP %:  2.000       PERIODIC CAP %:  2.000",
        "                 LIFETIME CAP %:  5.000              FLOOR %:  3.000",
        "                 MINIMUM RATE %:  3.000       MAXIMUM RATE %:  8.000",
        "                 FIXED (months):  60   CHANGE EVERY (months):  12",
        "         INTEREST ONLY (months):  60                ROUNDING: UP TO 1/8 %", "",
        "                                   INDEX PATH", "",
        "    FROM DATE:  1/15/30  INDEX %:  1.130    FROM DATE:  1/ 2/31  INDEX %:   .000",
        "    FROM DATE:  1/ 2/32  INDEX %:  4.500"}},
      {{"--index-at", "1:2.25", "--index-at", "61:3.5"},
       {title, "", "", "                        INDEX %: BY INDEX PATH      MARGIN %:  2.750",
        "                    FIRST CAP %:  2.000       PERIODIC CAP %:  2.000",
        "                 LIFETIME CAP %:  5.000",
        "                 MINIMUM RATE %:  2.750       MAXIMUM RATE %:  8.000",
        "                 FIXED (months):  60   CHANGE EVERY (months):  12",
        "                                                    ROUNDING: NEAREST 1/8 %", "",
        "                                   INDEX PATH", "",
        "  FROM PERIOD:   1       INDEX %:  2.250  FROM PERIOD:  61       INDEX %:  3.500"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = fiveOne({"--format", "report"});
    args.insert(args.end(), c.more.begin(), c.more.end());
    const ToolRun run = runKvcalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto pages = reportPages(run.out);
    // Stops the test before pages[0] is read from an empty report.
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(adjustableBlock(pages[0]), c.block) << run.out.substr(0, 3000);
  }
}

TEST(KvcalcTodaysLoans, ALongIndexPathGoesOnToPagesOfItsOwnBeforeTheSchedule) {
  std::vector<std::string> args = fiveOne({"--format", "report"});
  // The odd periods from 1 to 239 make 120 entries. At two to a row they need 60 rows, more than
  // the 58 lines a page may hold, so the path has to break across pages.
  for (int period = 1; period <= 240; period += 2) {
    args.insert(args.end(), {"--index-at", std::to_string(period) + ":2.25"});
  }
  const ToolRun run = runKvcalc(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto pages = reportPages(run.out);
  std::vector<int> periods;
  std::size_t pathPages = 0;
  for (const auto& page : pages) {
    EXPECT_LE(page.size(), 58u) << "no page holds more lines than a schedule page";
    // The heading is matched as a whole line, so the field text BY INDEX PATH on page 1 does not
    // count.
    if (std::find(page.begin(), page.end(), std::string(35, ' ') + "INDEX PATH") == page.end()) continue;
    ++pathPages;
    // The second line of a path page carries the page number at column 67, counted from 0; substr
    // throws if the line is shorter.
    EXPECT_EQ(page[1].substr(67, 4), "PAGE");
    for (const std::string& line : page) {
      // A row can hold two entries, so the search goes on after each find. The label is 12
      // characters long and the number stands in the next 4, whose leading blanks stoi skips.
      for (std::size_t at = line.find("FROM PERIOD:"); at != std::string::npos; at = line.find("FROM PERIOD:", at + 1))
        periods.push_back(std::stoi(line.substr(at + 12, 4)));
    }
  }
  EXPECT_EQ(pathPages, 2u);
  ASSERT_EQ(periods.size(), 120u);
  // Entry k must be 2k + 1, so k = 119 gives 239. This catches an entry lost, doubled or out of
  // order where the page breaks.
  for (std::size_t k = 0; k < periods.size(); ++k) EXPECT_EQ(periods[k], static_cast<int>(2 * k + 1)) << k;
  // the schedule starts on the page after the path, its first period first
  ASSERT_GT(pages.size(), pathPages);
  // With two path pages this is the third page of the report, and its ninth line is the first row
  // of the schedule. It also proves that the path pages come first, with no other page between.
  EXPECT_EQ(pages[pathPages][8].substr(0, 7), "     1.");
}

}  // namespace
}  // namespace kv::kvcalc::testing
