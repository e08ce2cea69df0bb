/*
 * Runs kvcalc in batch mode on small loan files and compares its exit status, results and
 * messages. The tests cover the separators and number forms a file may use, the refusals of a
 * header or a line, the input cells repeated beside the results, and the longest line allowed. A
 * refused loan line gives exit status 2 but still gets its own result line, so later loans keep
 * their places and numbers.
 */
#include "batch.hpp"
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kv::kvcalc::testing {
namespace {

// Passes the text on standard input, which is why messages name "standard input" instead of a
// file; further options follow the batch ones.
ToolRun batch(const std::string& csv, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--batch", "-"};
  args.insert(args.end(), more.begin(), more.end());
  return runKvcalc(args, RunOptions{.input = csv});
}

// The same loans written as spreadsheets save them: the results are the same lines.
TEST(KvcalcBatchForms, SemicolonsTabsAndCapitalsAreTheSameFile) {
  const ToolRun commas = batch(
      "amount,rate,term,type,step,extra\n100000,10.5,360,,,\n100000,10,360,step,8:12:360:O;10:348:360:R,\n"
      "100000,10.5,360,,,200@13-;10000@60\n1000,0,36,,,\n");
  ASSERT_EQ(commas.status, 2);
  const struct {
    // The semicolon form has to quote the step and extra cells, since those lists use semicolons
    // themselves; it also ends its lines with a carriage return and line feed. The capitals form
    // shows that a column name may carry the leading dashes of its option.
    const char* id;
    std::string csv;
  } forms[] = {
      {"capitals",
       "AMOUNT,Rate,term,--Type,STEP,Extra\n100000,10.5,360,,,\n100000,10,360,step,8:12:360:O;10:348:360:R,\n"
       "100000,10.5,360,,,200@13-;10000@60\n1000,0,36,,,\n"},
      {"semicolons",
       "amount;rate;term;type;step;extra\r\n100000;10.5;360;;;\r\n100000;10;360;step;\"8:12:360:O;10:348:360:R\";\r\n"
       "100000;10.5;360;;;\"200@13-;10000@60\"\r\n1000;0;36;;;\r\n"},
      {"tabs",
       "amount\trate\tterm\ttype\tstep\textra\n100000\t10.5\t360\t\t\t\n100000\t10\t360\tstep\t8:12:360:O;10:348:360:"
       "R\t\n"
       "100000\t10.5\t360\t\t\t200@13-;10000@60\n1000\t0\t36\t\t\t\n"},
  };
  for (const auto& f : forms) {
    const ToolRun run = batch(f.csv);
    EXPECT_EQ(run.status, 2) << f.id;
    EXPECT_EQ(run.out, commas.out) << f.id;
    EXPECT_EQ(run.err, commas.err) << f.id;
  }
  EXPECT_EQ(commas.err, "kvcalc: standard input line 5: --rate: must not be zero\n");
}

// A file separated by semicolons, as a spreadsheet with a decimal comma saves it: its figures read as the same
// figures with points. A comma before three last digits of an amount is a thousands comma, as anywhere.
TEST(KvcalcBatchForms, SemicolonsTakeADecimalComma) {
  // The same three loans with decimal points serve as the reference, and must all succeed so that
  // the comparison covers real figures.
  const ToolRun points = batch(
      "amount,rate,term,type,step,extra,insurance-rate\n250000.50,7.25,360,step,7.5:12:360:O;7.25:348:360:R,"
      "200.50@13-,0.25:360\n100000.50,10.5,360,,,,\n1000,7.125,36,,,,\n");
  ASSERT_EQ(points.status, 0) << points.err;
  // The meaning of a comma depends on the column: 7,125 is a rate of 7.125, while the amount 1,000
  // is one thousand. In 250.000,50 the point groups thousands and the comma starts the cents.
  // Lists inside a cell follow the same rule, so 7,5:12:360:O is a step at 7.5.
  const ToolRun commas = batch(
      "amount;rate;term;type;step;extra;insurance-rate\n\"250.000,50\";7,25;360;step;\"7,5:12:360:O;7,25:348:360:R\";"
      "\"200,50@13-\";\"0,25:360\"\n100000,5;10,5;360;;;;\n\"1,000\";7,125;36;;;;\n");
  EXPECT_EQ(commas.status, 0) << commas.err;
  EXPECT_EQ(commas.out, points.out);
  // a figure that is neither form is refused as it stands
  const ToolRun bad = batch("amount;rate;term\n\"10.00.0,5\";7;360\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--amount: '10.00.0,5' is not an amount"), std::string::npos) << bad.err;
}

TEST(KvcalcBatchForms, AMisspeltColumnGetsTheNearestName) {
  const ToolRun run = batch("amount,rat,term\n100000,10.5,360\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kvcalc: standard input line 1: 'rat' is not a loan option name; did you mean rate?\n");
}

TEST(KvcalcBatchForms, AQuoteNotClosedNamesTheSeparator) {
  // The open quote takes in the semicolons after it, so the line cannot be split into cells.
  const ToolRun run = batch("amount;rate;term\n\"1000;10;36\n");
  EXPECT_EQ(run.err, "kvcalc: standard input line 2: not a semicolon-separated line (a quote is not closed)\n");
}

TEST(KvcalcBatchForms, KeepInputsPutsEachLinesCellsFirst) {
  // Three loan lines, each a different case: a complete one, one that lacks the extra cell and has
  // a zero rate, and one a single byte over the limit.
  const std::string csv = "Amount;rate;term;extra\n100000;10.5;360;\"200@13-;10000@60\"\n\"1,000\";0;36\n" +
                          std::string(kMostBatchLineBytes + 1, 'x') + "\n";
  const ToolRun run = batch(csv, {"--keep-inputs"});
  EXPECT_EQ(run.status, 2);
  const auto lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  // The column names keep the file's own spelling, here the capital in Amount, and the results are
  // separated by commas whatever the input used.
  EXPECT_EQ(lines[0], "Amount,rate,term,extra," + std::string(kBatchResultColumns));
  // The four input cells come first, then the line number 2 and the payment. The extra cell loses
  // its quotes because a semicolon does not separate cells in the output.
  EXPECT_EQ(lines[1].rfind("100000,10.5,360,200@13-;10000@60,2,914.74,", 0), 0u) << lines[1];
  // a cell that holds a comma is quoted again; a line too short gets empty cells, a line too long all empty
  EXPECT_EQ(lines[2], "\"1,000\",0,36,,3,,,,,,--rate: must not be zero,,,");
  // Four empty cells stand in for the inputs so that the line number 4 stays in its column; the
  // message is quoted because it contains a comma.
  EXPECT_EQ(lines[3], ",,,,4,,,,,,\"longer than 16384 bytes, the longest line a batch file may have\",,,");

  const ToolRun json = batch(csv, {"--keep-inputs", "--format", "json"});
  const nlohmann::json j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0].at("inputs"),
            (nlohmann::json{{"Amount", "100000"}, {"rate", "10.5"}, {"term", "360"}, {"extra", "200@13-;10000@60"}}));
  EXPECT_EQ(j[0].at("interestSaved"), "141105.99");
  // A missing cell appears as an empty string, so the key is present even for a short line.
  EXPECT_EQ(j[1].at("inputs").at("extra"), "");
}

TEST(KvcalcBatchForms, TheNewColumnsComeAfterTheOldOnes) {
  const ToolRun run =
      batch("amount,rate,term,extra\n100000,10.5,360,\n100000,10.5,360,200@13-\n", {"--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // ordered_json keeps the keys in the order they were written; plain json would sort them by name
  // and hide a change of order.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(run.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j[1].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"line", "payment", "totalInterest", "finalPeriod", "warnings", "totalPaid",
                                            "totalOfPayments", "interestSaved"}));
  // total of payments: the payments and the premiums they carry (5,459.52 over the plain loan's 360 periods)
  EXPECT_EQ(j[0].at("totalPaid"), "329306.40");
  EXPECT_EQ(j[0].at("totalOfPayments"), "334765.92");
  // Without extra payments the key is left out altogether, not written as zero or empty.
  EXPECT_FALSE(j[0].contains("interestSaved"));
  EXPECT_EQ(j[1].at("interestSaved"), "124000.21");
}

// A line of the longest length is read; one byte more is refused as its own result and the next line goes on.
TEST(KvcalcBatchForms, ALineLongerThanTheLongestIsRefusedAndTheRestGoOn) {
  const std::string head = "1000,10,36,";
  // Pads the description until the whole line, without its line end, has exactly the given length.
  const auto lineOf = [&](std::size_t length) { return head + std::string(length - head.size(), 'd'); };
  const std::string csv = "amount,rate,term,description\n" + lineOf(kMostBatchLineBytes) + "\n" +
                          lineOf(kMostBatchLineBytes) + "\r\n" + lineOf(kMostBatchLineBytes + 1) + "\n" +
                          std::string(5 * kMostBatchLineBytes, ',') + "\n1000,10,36,\n" +
                          lineOf(kMostBatchLineBytes + 1);
  const ToolRun run = batch(csv);
  EXPECT_EQ(run.status, 2);
  const auto lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 7u) << run.out.substr(0, 400);
  // This refusal concerns the description's own limit of 40 characters, so it shows that a line of
  // 16384 bytes was read and split into cells.
  const std::string read = "--description: line 1 is longer than 40 characters,,,";
  const std::string tooLong = "\"longer than 16384 bytes, the longest line a batch file may have\",,,";
  EXPECT_EQ(lines[1], "2,,,,,," + read);
  EXPECT_EQ(lines[2], "3,,,,,," + read) << "a carriage return before the line end is not counted";
  EXPECT_EQ(lines[3], "4,,,,,," + tooLong);
  EXPECT_EQ(lines[4], "5,,,,,," + tooLong);
  EXPECT_EQ(lines[5].rfind("6,32.27,", 0), 0u) << lines[5];
  EXPECT_EQ(lines[6], "7,,,,,," + tooLong) << "the last line, without a line end";
  EXPECT_NE(run.err.find("kvcalc: standard input line 4: longer than 16384 bytes"), std::string::npos) << run.err;

  const ToolRun header = batch(std::string(kMostBatchLineBytes + 1, 'a') + "\n1000,10,36\n");
  EXPECT_EQ(header.status, 2);
  EXPECT_EQ(header.err,
            "kvcalc: standard input line 1: longer than 16384 bytes, the longest line a batch file may have\n");
}

TEST(KvcalcBatchForms, StandardInputIsReadAsTheNamedFile) {
  const services::testing::TempDir dir;
  std::string csv = "amount,rate,term,type\n";
  // Alternates two kinds of loan over 500 lines, so that results swapped between the two jobs
  // would show in the output.
  for (int i = 0; i < 500; ++i) csv += i % 2 == 0 ? "100000,10.5,360,\n" : "50000,8,180,gem\n";
  std::ofstream(dir.path() / "loans.csv", std::ios::binary) << csv;
  // The relative name is looked up in the directory the tool is run in, here the temporary one.
  const ToolRun named = runKvcalc({"--batch", "loans.csv", "--jobs", "2"}, RunOptions{.directory = dir.path()});
  const ToolRun standard = runKvcalc({"--batch", "-", "--jobs", "2"}, RunOptions{.input = csv});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(standard.status, 0) << standard.err;
  EXPECT_EQ(standard.out, named.out);
}

}  // namespace
}  // namespace kv::kvcalc::testing
