// kvcalc's questions of loans from a shell: two to four loans compared (loan files or a batch file's lines), a
// refinancing, what a payment can buy and the loan year by year, in each format, and their refusals.
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kv::kvcalc::testing {
namespace {

using Json = nlohmann::json;

// Before each test, saves two loans as files in a fresh temporary directory, so that tests can
// name them as a user would in the current directory. A fatal failure in SetUp keeps the test body
// from running.
class Decisions : public ::testing::Test {
 protected:
  // the loan officer's two loans: 30 years at 6.5 % without points, 15 years at 5.75 % with 2,000.00 of them
  void SetUp() override {
    ASSERT_EQ(runKvcalc({"--amount", "300000", "--rate", "6.5", "--term", "360", "--save-loan", "THIRTY.KV$"},
                        RunOptions{.directory = dir.path()})
                  .status,
              0);
    // The dates and the charge matter to the tests: they give the break-even its date, the
    // comparison its 2000.00 of costs and the yearly table its calendar years. THIRTY.KV$ has
    // neither.
    ASSERT_EQ(runKvcalc({"--amount", "300000", "--rate", "5.75", "--term", "180", "--loan-date", "010127",
                         "--first-payment", "030127", "--prepaid-finance-charge", "2000", "--save-loan", "FIFTEEN.KV$"},
                        RunOptions{.directory = dir.path()})
                  .status,
              0);
  }
  // Runs kvcalc inside the test's directory, where the bare loan file names resolve.
  ToolRun run(const std::vector<std::string>& args) { return runKvcalc(args, RunOptions{.directory = dir.path()}); }
  const services::testing::TempDir dir;
};

// The first loan named is the base that the other is measured against. The table, JSON and CSV
// must show the same comparison, each with its own number format.
TEST_F(Decisions, TwoLoanFilesSideBySide) {
  const ToolRun table = run({"--compare", "THIRTY.KV$", "FIFTEEN.KV$"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("FIRST PAYMENT               1,896.20      2,491.23\n"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("TOTAL INTEREST            382,632.00    148,421.40\n"), std::string::npos);
  EXPECT_NE(table.out.find("  FIRST PAYMENT                            +595.03\n"), std::string::npos);
  // period 10, nine months after the first payment of 03/01/27
  EXPECT_NE(table.out.find("  BREAK-EVEN                          10  12/01/27\n"), std::string::npos) << table.out;
  // Walks the table line by line and holds each to 80 columns. It counts on the output ending with
  // a newline.
  for (std::size_t at = 0, next; at < table.out.size(); at = next + 1) {
    next = table.out.find('\n', at);
    EXPECT_LE(next - at, 80u) << table.out.substr(at, next - at);
  }

  const ToolRun json = run({"--compare", "THIRTY.KV$", "FIFTEEN.KV$", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json j = Json::parse(json.out);
  // base is an index into loans, counted from 0.
  EXPECT_EQ(j["base"], 0);
  EXPECT_EQ(j["loans"][1]["firstPayment"], "2491.23");
  EXPECT_EQ(j["loans"][1]["costs"], "2000.00");
  EXPECT_EQ(j["loans"][1]["breakEvenPeriod"], 10);
  EXPECT_EQ(j["loans"][1]["breakEvenDate"], "2027-12-01");
  // Loan minus base: 148,421.40 - 382,632.00. A negative figure means the second loan costs less.
  EXPECT_EQ(j["loans"][1]["difference"]["totalInterest"], "-234210.60");
  // The base has nothing to be compared with, so its difference is null instead of a set of zeros.
  EXPECT_TRUE(j["loans"][0]["difference"].is_null());

  const ToolRun csv = run({"--compare", "THIRTY.KV$", "FIFTEEN.KV$", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.rfind("name,error,loan-amount,note-rate,apr,first-payment,", 0), 0u);
  // The leading newline ties the match to the start of a row. The blank after the name is the
  // error cell, and amounts carry no thousands separators here, unlike in the table.
  EXPECT_NE(csv.out.find("\nFIFTEEN.KV$,,300000.00,5.750,"), std::string::npos) << csv.out;
}

// The refused loan holds its place, so the third loan keeps index 2 and is still compared with the
// first. Unlike a plain batch, the exit status stays 0.
TEST_F(Decisions, ABatchFilesLinesWithARefusedOneInItsSlot) {
  // Calls runKvcalc directly because the fixture's run() cannot pass standard input.
  const ToolRun b = runKvcalc({"--compare", "--batch", "-", "--format", "json"},
                              RunOptions{.input = "amount,rate,term\n100000,10.5,360\n100000,0,360\n100000,9.5,180\n",
                                         .directory = dir.path()});
  ASSERT_EQ(b.status, 0) << b.err;
  const Json j = Json::parse(b.out);
  ASSERT_EQ(j["loans"].size(), 3u);
  EXPECT_EQ(j["loans"][0]["firstPayment"], "914.74");
  EXPECT_EQ(j["loans"][1]["name"], "line 3");
  EXPECT_EQ(j["loans"][1]["error"]["option"], "--rate");
  EXPECT_EQ(j["loans"][1]["error"]["message"], "must not be zero");
  EXPECT_FALSE(j["loans"][2]["difference"].is_null());
}

// The limit applies to the number of loans named, not to those that can be read: the missing file
// still counts as the second loan, and its error is reported in its slot with status 0.
TEST_F(Decisions, AComparisonOfOneOrFiveLoansIsRefused) {
  const ToolRun one = run({"--compare", "THIRTY.KV$"});
  EXPECT_EQ(one.status, 2);
  EXPECT_EQ(one.err, "kvcalc: --compare: a comparison takes two to four loans, not 1\n");
  const ToolRun five = run({"--compare", "THIRTY.KV$", "THIRTY.KV$", "THIRTY.KV$", "THIRTY.KV$", "FIFTEEN.KV$"});
  EXPECT_EQ(five.status, 2);
  EXPECT_EQ(five.err, "kvcalc: --compare: a comparison takes two to four loans, not 5\n");
  const ToolRun missing = run({"--compare", "THIRTY.KV$", "NOTHERE.KV$", "--format", "json"});
  ASSERT_EQ(missing.status, 0) << missing.err;
  EXPECT_FALSE(Json::parse(missing.out)["loans"][1]["error"].is_null());
}

// No amount is given for the new loan: it comes from the existing loan's schedule at the period in
// --reached. 60 of 360 payments made leave 300, and asking after period 360 leaves no balance to
// refinance.
TEST_F(Decisions, RefinancingALoanFileAfterSixtyPayments) {
  const ToolRun r = run({"--refinance", "THIRTY.KV$", "--reached", "60", "--rate", "5.25", "--term", "300", "--costs",
                         "3500", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(r.out);
  // the new loan is the balance after the 60th payment, 280,833.26 (the comparison's balance after five years)
  EXPECT_EQ(j["balance"], "280833.26");
  EXPECT_EQ(j["existingPayment"], "1896.20");
  EXPECT_EQ(j["periodsLeft"], 300);
  EXPECT_EQ(j["costs"], "3500.00");
  const ToolRun paidOff = run({"--refinance", "THIRTY.KV$", "--reached", "360", "--rate", "5", "--term", "300"});
  EXPECT_EQ(paidOff.status, 2);
  EXPECT_EQ(paidOff.err,
            "kvcalc: --refinance: the existing loan is paid off in period 360: nothing is left to refinance after "
            "period 360\n");
  // A loan file does not say how many payments have been made, so --reached is required with one.
  const ToolRun noReached = run({"--refinance", "THIRTY.KV$", "--rate", "5", "--term", "300"});
  EXPECT_EQ(noReached.status, 2);
  EXPECT_EQ(noReached.err, "kvcalc: --reached: needs the payments made on the existing loan\n");
}

// This form states the balance and the months left directly, so it needs no --reached.
TEST_F(Decisions, RefinancingABalanceRateAndRemainingTerm) {
  // 1,000.00 left at 12 % over 12 months (88.85 a month) into 11 % over the same 12 months with no costs
  const ToolRun r =
      run({"--refinance", "1000:12:12", "--rate", "11", "--term", "12", "--insurance", "none", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The payment falls by 88.85 - 88.38 = 0.47 a month.
  EXPECT_NE(r.out.find("\n1000.00,12,12,88.85,88.38,0.47,0.00,1,"), std::string::npos) << r.out;
  // Two parts instead of three fit neither form, and the message names both.
  const ToolRun bad = run({"--refinance", "1000:12", "--rate", "11", "--term", "12"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "kvcalc: --refinance: '1000:12' is neither a loan file nor BALANCE:RATE:MONTHS\n");
}

// Each answer comes with its neighbour to show that it is the limit: one more cent borrowed raises
// the payment to 1,000.01.
TEST_F(Decisions, SolvingForAPayment) {
  const ToolRun amount = run({"--solve", "amount", "--payment", "1,000", "--rate", "6.5", "--term", "360"});
  ASSERT_EQ(amount.status, 0) << amount.err;
  EXPECT_EQ(amount.out,
            "THE LARGEST AMOUNT FOR A PAYMENT OF 1,000.00\n"
            "  158,211.61              pays 1,000.00\n"
            "  158,211.62              pays 1,000.01  (A CENT MORE)\n");
  const ToolRun term =
      run({"--solve", "term", "--payment", "1000", "--amount", "100000", "--rate", "10.5", "--format", "json"});
  ASSERT_EQ(term.status, 0) << term.err;
  const Json j = Json::parse(term.out);
  // The first month's interest is 100,000 * 0.105 / 12 = 875.00, so a payment of 1,000 repays the
  // loan in about 238.7 months. That rounds up to 239; with 238 the payment would be above 1,000.
  EXPECT_EQ(j["value"], "239");
  EXPECT_EQ(j["next"], "238");
  // A payment of 875.00 only covers the interest and the balance would never fall, so equality is
  // refused too.
  const ToolRun none = run({"--solve", "term", "--payment", "875", "--amount", "100000", "--rate", "10.5"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err,
            "kvcalc: --solve term: no term fits a payment of 875.00: it is not above the interest alone, 875.00\n");
  EXPECT_EQ(run({"--solve", "years", "--payment", "875", "--amount", "1000", "--rate", "5"}).err,
            "kvcalc: --solve: 'years' is not amount, term or rate\n");
  // The missing payment is reported against --solve, the option that needs it.
  EXPECT_EQ(run({"--solve", "term", "--amount", "1000", "--rate", "5"}).err,
            "kvcalc: --solve: needs --payment, the payment to fit\n");
}

TEST_F(Decisions, TheLoanYearByYear) {
  const ToolRun table = run({"--yearly", "--amount", "300000", "--rate", "6.5", "--term", "360"});
  ASSERT_EQ(table.status, 0) << table.err;
  // The inner find locates the end of the heading and the outer one the end of the first year's
  // row, so exactly these two lines are compared. Twelve payments of 1,896.20 make 22,754.40,
  // which is principal plus interest; insurance stays in its own column.
  EXPECT_EQ(table.out.substr(0, table.out.find('\n', table.out.find('\n') + 1) + 1),
            "YEAR    PRINCIPAL     INTEREST  INSURANCE       EXTRA       PAYMENTS      BALANCE\n"
            "   1     3,353.12    19,401.28     746.16        0.00      22,754.40   296,646.88\n");
  // with dates the years are the calendar's: ten payments in 2027 from 03/01/27
  const ToolRun csv = run({"--yearly", "--loan", "FIFTEEN.KV$", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find("\n2027,1,10,"), std::string::npos) << csv.out;
  const ToolRun json = run({"--yearly", "--loan", "FIFTEEN.KV$", "--format", "json"});
  const Json j = Json::parse(json.out);
  EXPECT_TRUE(j["calendarYears"]);
  // The last year must bring the loan to exactly zero, with no cents left over.
  EXPECT_EQ(j["years"].back()["balance"], "0.00");
  EXPECT_EQ(run({"--yearly", "--amount", "1000", "--rate", "5", "--term", "12", "--format", "pdf"}).err,
            "kvcalc: --format: with --yearly only table, csv or json\n");
}

}  // namespace
}  // namespace kv::kvcalc::testing
