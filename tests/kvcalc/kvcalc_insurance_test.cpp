/*
 * Checks the mortgage insurance premium that kvcalc computes and how each kind of output names it.
 * A case pairs command-line arguments with an OracleLoan saying the same thing in scaled integers;
 * the tool's JSON is held against the request that oracle returns for it, and the table and report
 * against a fixed text. The remaining tests cover a loan without a premium, a worked total, the
 * batch columns and the refusals. The loan in loan() and the rate and amount set on each
 * OracleLoan must stay equal, or the comparisons are between different loans.
 */
#include "kvcalc_oracle.hpp"
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

namespace kv::kvcalc::testing {
namespace {

std::vector<std::string> loan(std::initializer_list<std::string> more) {
  std::vector<std::string> a{"--amount", "100000", "--rate", "10.5", "--term", "360"};
  a.insert(a.end(), more);
  return a;
}

// The first line that starts with the label, or an empty string if there is none, which then shows
// up as a plain mismatch in the caller's comparison.
std::string tableLine(const std::string& table, const std::string& label) {
  for (const std::string& line : linesOf(table))
    if (line.rfind(label, 0) == 0) return line;
  return "";
}

// One premium given in two forms: args for the tool and loan for the oracle. An insurance rate is
// counted there in ten-thousandths of a percent, so 0.5:360 on the command line is {5000, 360}.
struct InsuranceCase {
  const char* id;
  std::vector<std::string> args;
  OracleLoan loan;
  const char* shown;  // the table's value after its label
  nlohmann::json rates;
};

class KvcalcInsurance : public ::testing::TestWithParam<InsuranceCase> {};

// Runs the tool three times on the same loan, as JSON, table and report, so that a premium shown
// correctly in one output and wrongly in another is caught.
TEST_P(KvcalcInsurance, FiguresAreTheEnginesAndEveryOutputNamesThePremium) {
  const InsuranceCase& c = GetParam();
  std::vector<std::string> args = loan({});
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("--apr");
  std::vector<std::string> jsonArgs = args;
  jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
  const ToolRun json = runKvcalc(jsonArgs);
  ASSERT_EQ(json.status, 0) << c.id << ": " << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  // A copy, since the parameter is const. The rate is in thousandths of a percent and the amount
  // in cents: 10.5 % is 10500 and 100,000.00 is 10000000, as in loan().
  OracleLoan expectedLoan = c.loan;
  expectedLoan.rate = 10500;
  expectedLoan.amount = 10000000;
  expectedLoan.apr = true;
  const Request expected = oracle(expectedLoan);
  expectJsonMatches(j, expected, c.id);
  EXPECT_EQ(unitsOf(j.at("results").at("annualPercentageRate")), expected.get(rq::annualPercentageRate)) << c.id;
  const char basis = readChar(ConstBytes(expected.bytes()), rq::insuranceBasis);
  // The request holds a blank for no premium, where the JSON has the word none.
  EXPECT_EQ(j.at("results").at("insurance").at("basis"), basis == ' ' ? "none" : std::string(1, basis)) << c.id;
  EXPECT_EQ(j.at("results").at("insurance").at("rates"), c.rates) << c.id;

  const ToolRun table = runKvcalc(args);
  ASSERT_EQ(table.status, 0) << c.id;
  EXPECT_EQ(tableLine(table.out, "Insurance premium"), std::string("Insurance premium         ") + c.shown) << c.id;
  std::vector<std::string> reportArgs = args;
  reportArgs.insert(reportArgs.end(), {"--format", "report", "--report-date", "01/02/95", "--report-time", "10:00:00"});
  const ToolRun report = runKvcalc(reportArgs);
  ASSERT_EQ(report.status, 0) << c.id;
  const std::size_t payment = report.out.find("Payment Amount:");
  ASSERT_NE(payment, std::string::npos);
  // Report lines end in carriage return and line feed; stepping over both gives the start of the
  // line below the payment.
  const std::size_t next = report.out.find("\r\n", payment) + 2;
  std::string first(c.shown);
  // The report's line is checked for the first rate row alone: "F, 0.5000 % a year for 120
  // periods; 0.2500 % ..." is cut before the semicolon. With a single row find gives npos and the
  // text stays whole.
  first = first.substr(0, first.find(';'));
  EXPECT_EQ(report.out.substr(next, 80).find("      Insurance premium: " + first), 0u) << report.out.substr(next, 80);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bases, KvcalcInsurance,
    ::testing::Values(
        // what the program sends: the engine's default basis and row
        InsuranceCase{"default", {}, OracleLoan{}, "F, 0.2500 % a year for 360 periods",
                      nlohmann::json::array({{{"rate", "0.2500"}, {"months", 360}}})},
        InsuranceCase{"none", {"--insurance", "none"}, OracleLoan{.insuranceBasis = ' '}, "none", nlohmann::json::array()},
        InsuranceCase{"onTheLoanAmount", {"--insurance", "L"}, OracleLoan{.insuranceBasis = 'L'},
                      "L, 0.2500 % a year for 360 periods", nlohmann::json::array({{{"rate", "0.2500"}, {"months", 360}}})},
        InsuranceCase{"onceAYear", {"--insurance", "A", "--insurance-rate", "0.5:360"},
                      OracleLoan{.insuranceBasis = 'A', .insuranceRates = {{5000, 360}}}, "A, 0.5000 % a year for 360 periods",
                      nlohmann::json::array({{{"rate", "0.5000"}, {"months", 360}}})},
        InsuranceCase{"twoRows", {"--insurance-rate", "0.5000:120", "--insurance-rate", "0.25:240"},
                      OracleLoan{.insuranceBasis = 'F', .insuranceRates = {{5000, 120}, {2500, 240}}},
                      "F, 0.5000 % a year for 120 periods; 0.2500 % a year for 240 periods",
                      nlohmann::json::array({{{"rate", "0.5000"}, {"months", 120}}, {{"rate", "0.2500"}, {"months", 240}}})}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

TEST(KvcalcInsurance, WithoutAPremiumALevelLoanHasItsNoteRateAsAnnualPercentageRate) {
  // With no premium the payments hold nothing but principal and interest, so the rate that
  // discounts them back to the amount is the note rate itself. The two are compared as printed,
  // with no tolerance, at low and high rates alike.
  for (const char* rate : {"10.5", "7.125", "0.1", "99.999"}) {
    const ToolRun run = runKvcalc(
        {"--amount", "100000", "--rate", rate, "--term", "360", "--apr", "--insurance", "none", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j.at("results").at("annualPercentageRate"), j.at("inputs").at("rate")) << rate;
    EXPECT_EQ(j.at("results").at("totalInsurance"), "0.00") << rate;
  }
}

TEST(KvcalcInsurance, TwoRowsGiveTheEnginesWorkedTotal) {
  const ToolRun run =
      runKvcalc(loan({"--insurance-rate", "0.5:120", "--insurance-rate", "0.25:240", "--format", "json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j.at("results").at("totalInsurance"), "7873.56");
  EXPECT_EQ(j.at("schedule")[0].at("insurance"), "41.57");
  // Index 120 is the 121st period, the first one on the second row, because the first row covers
  // indexes 0 to 119.
  EXPECT_EQ(j.at("schedule")[120].at("insurance"), "18.95");
  // The inputs are echoed in full: the basis is F although none was given, and 0.5 comes back with
  // four decimals.
  EXPECT_EQ(j.at("inputs").at("insurance"),
            nlohmann::json({{"basis", "F"},
                            {"rates", nlohmann::json::array({{{"rate", "0.5000"}, {"months", 120}},
                                                             {{"rate", "0.2500"}, {"months", 240}}})}}));
}

// Both columns empty means the default premium, not none. Several rate rows share one field and
// are parted by semicolons, as the comma already parts the fields.
TEST(KvcalcInsurance, BatchColumns) {
  const ToolRun run = runKvcalc(
      {"--batch", "-", "--apr"},
      RunOptions{.input = "amount,rate,term,insurance,insurance-rate\n100000,10.5,360,,\n100000,10.5,360,none,\n"
                          "100000,10.5,360,F,0.5:120;0.25:240\n100000,10.5,360,none,0.5:120\n"});
  // One refused line is enough for status 2, though the other three loans still get their results.
  EXPECT_EQ(run.status, 2);
  const auto lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  const auto aprOf = [](const OracleLoan& o) {
    OracleLoan l = o;
    l.rate = 10500;
    l.amount = 10000000;
    l.apr = true;
    return oracle(l).get(rq::annualPercentageRate);
  };
  // Steps over four commas to the fifth field, the annual percentage rate, and reads it in
  // thousandths of a percent. This holds as long as no field before it contains a comma.
  const auto aprField = [](const std::string& line) {
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) at = line.find(',', at) + 1;
    return unitsOf(line.substr(at, line.find(',', at) - at));
  };
  EXPECT_EQ(aprField(lines[1]), aprOf(OracleLoan{}));
  EXPECT_EQ(aprField(lines[2]), 10500);
  EXPECT_EQ(aprField(lines[3]), aprOf(OracleLoan{.insuranceBasis = 'F', .insuranceRates = {{5000, 120}, {2500, 240}}}));
  EXPECT_EQ(lines[4], "5,,,,,,--insurance-rate: not with --insurance none,,,");
}

struct BadInsurance {
  const char* id;
  std::vector<std::string> args;
  const char* line;
};

// Each case adds its arguments to a loan that is otherwise complete. The number after
// --insurance-rate in a message tells which of the repeated options is wrong: in fiveDecimals the
// first is good, so the message names 2.
TEST(KvcalcInsurance, RefusedValuesAreOneLineEach) {
  std::vector<std::string> thirteen;
  // Thirteen rows, one more than is accepted, each valid alone, so that their number is the sole
  // reason to refuse them.
  for (int k = 0; k < 13; ++k) thirteen.insert(thirteen.end(), {"--insurance-rate", "0.25:12"});
  // clang-format off
  const BadInsurance cases[] = {
      {"unknownBasis", {"--insurance", "X"}, "--insurance: 'X' is not a premium basis (none, F, L or A)"},
      {"givenTwice", {"--insurance", "F", "--insurance", "L"}, "--insurance: given twice"},
      {"ratesWithoutABasis", {"--insurance", "none", "--insurance-rate", "0.5:120"},
       "--insurance-rate: not with --insurance none"},
      {"thirteenRows", thirteen, "--insurance-rate: at most 12 rows"},
      {"noMonths", {"--insurance-rate", "0.5"},
       "--insurance-rate 1: '0.5' is not RATE:MONTHS (e.g. 0.5000:120, the rate at most 9.9999 % a year)"},
      {"rateTooLarge", {"--insurance-rate", "10:120"},
       "--insurance-rate 1: '10:120' is not RATE:MONTHS (e.g. 0.5000:120, the rate at most 9.9999 % a year)"},
      {"fiveDecimals", {"--insurance-rate", "0.25:120", "--insurance-rate", "0.12345:240"},
       "--insurance-rate 2: '0.12345:240' is not RATE:MONTHS (e.g. 0.5000:120, the rate at most 9.9999 % a year)"},
      {"zeroMonths", {"--insurance-rate", "0.5:0"}, "--insurance-rate 1: the months must not be zero"},
  };
  // clang-format on
  for (const BadInsurance& c : cases) {
    std::vector<std::string> args = loan({});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runKvcalc(args);
    EXPECT_EQ(run.status, 2) << c.id;
    EXPECT_EQ(run.err, "kvcalc: " + std::string(c.line) + "\n") << c.id;
  }
}

}  // namespace
}  // namespace kv::kvcalc::testing
