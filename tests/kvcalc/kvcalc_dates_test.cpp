// kvcalc with dates: the borrower's summary worked by hand for the README's loans, the due dates in the CSV
// and JSON, the payoff date in the table, --summary alone, and loan files of version 2.00 both ways.
#include "kvcalc_runner.hpp"

#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "screens/kva001d.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kv::kvcalc::testing {
namespace {

namespace d = worksheet::screens::kva001d;
using Json = nlohmann::json;

// 100,000.00 at 10.5 % over 360 months, a prepaid charge of 2,000.00 and 73 days to the first payment.
const std::vector<std::string> kFixed{
    "--amount",    "100000", "--rate",          "10.5",  "--term", "360", "--prepaid-finance-charge", "2000",
    "--loan-date", "010127", "--first-payment", "031527"};
// A step loan whose payments come in three groups: 12 at 8 %, 12 at 9 %, then the note rate.
const std::vector<std::string> kStep{"--amount", "100000",     "--rate", "10.5",           "--term",
                                     "360",      "--type",     "step",   "--step",         "8:12:360:O",
                                     "--step",   "9:12:360:O", "--step", "10.5:336:360:O", "--first-payment",
                                     "013127"};

std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

Json json(const std::vector<std::string>& args) {
  const ToolRun run = runKvcalc(with(args, {"--format", "json"}));
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? Json::parse(run.out) : Json::object();
}

std::int64_t cents(const Json& amount) {
  const std::string s = amount.get<std::string>();
  const std::size_t point = s.find('.');
  return std::stoll(s.substr(0, point)) * 100 + std::stoll(s.substr(point + 1));
}

std::int64_t streamSum(const Json& j) {
  std::int64_t sum = 0;
  for (const Json& row : j.at("stream")) sum += cents(row.at("amount"));
  return sum;
}

TEST(KvcalcDates, TheFixedLoansSummaryByHand) {
  const Json j = json(kFixed);
  const Json& s = j.at("disclosure");
  // 360 payments of 914.74 (329,306.40) and 5,459.52 of premiums
  EXPECT_EQ(s.at("totalOfPayments"), "334765.92");
  EXPECT_EQ(cents(s.at("totalOfPayments")), 360 * 91474 + 545952);
  EXPECT_EQ(cents(s.at("totalOfPayments")), streamSum(j)) << "the payment stream's sum";
  EXPECT_EQ(s.at("amountFinanced"), "98000.00");  // 100,000.00 - 2,000.00
  EXPECT_EQ(s.at("financeCharge"), "236765.92");  // 334,765.92 - 98,000.00
  EXPECT_EQ(s.at("annualPercentageRate"), j.at("results").at("annualPercentageRate"));
  EXPECT_GT(std::stod(s.at("annualPercentageRate").get<std::string>()), 10.5) << "the charge raises it";
  ASSERT_EQ(s.at("schedule").size(), 1u);
  EXPECT_EQ(s.at("schedule")[0],
            (Json{{"count", 360}, {"payment", "914.74"}, {"firstPeriod", 1}, {"firstDate", "2027-03-15"}}));
  EXPECT_EQ(s.at("payoffDate"), "2057-02-15");
  EXPECT_EQ(j.at("results").at("oddDays"), 43) << "73 days, 30 of them a regular period";
}

TEST(KvcalcDates, TheStepLoansThreeGroupsByHand) {
  const Json j = json(kStep);
  const Json& s = j.at("disclosure");
  // the last period pays what it owes, 378.45 and 3.31 of interest, in a group of its own
  ASSERT_EQ(s.at("schedule").size(), 4u);
  const Json& g = s.at("schedule");
  EXPECT_EQ(g[0], (Json{{"count", 12}, {"payment", "733.76"}, {"firstPeriod", 1}, {"firstDate", "2027-01-31"}}));
  EXPECT_EQ(g[1], (Json{{"count", 12}, {"payment", "804.62"}, {"firstPeriod", 13}, {"firstDate", "2028-01-31"}}));
  EXPECT_EQ(g[2].at("payment"), "914.74");
  EXPECT_EQ(g[2].at("firstDate"), "2029-01-31");
  EXPECT_EQ(g[3], (Json{{"count", 1}, {"payment", "381.76"}, {"firstPeriod", 350}, {"firstDate", "2056-02-29"}}));
  const std::int64_t payments = 12 * 73376 + 12 * 80462 + g[2].at("count").get<std::int64_t>() * 91474 + 38176;
  EXPECT_EQ(cents(j.at("results").at("totalPaid")), payments);
  const std::int64_t total = payments + cents(j.at("results").at("totalInsurance"));
  EXPECT_EQ(cents(s.at("totalOfPayments")), total);
  EXPECT_EQ(cents(s.at("totalOfPayments")), streamSum(j));
  EXPECT_EQ(cents(s.at("amountFinanced")), 10000000);
  EXPECT_EQ(cents(s.at("financeCharge")), total - 10000000);
  // the 31st falls on the last day of shorter months, 29 February in a leap year
  const Json& rows = j.at("schedule");
  EXPECT_EQ(rows[1].at("date"), "2027-02-28");
  EXPECT_EQ(rows[13].at("date"), "2028-02-29");
  EXPECT_EQ(s.at("payoffDate"), rows.back().at("date"));
}

TEST(KvcalcDates, TheDateColumnComesWithAFirstPaymentDateOnly) {
  const std::vector<std::string> plain{"--amount", "50000", "--rate", "9", "--term", "180", "--type", "biweekly"};
  const ToolRun without = runKvcalc(with(plain, {"--format", "csv"}));
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(without.out.substr(0, without.out.find('\n')), "period,principal,interest,insurance,payment,balance");
  EXPECT_EQ(json(plain).at("schedule")[0].count("date"), 0u);
  EXPECT_TRUE(json(plain).at("disclosure").at("payoffDate").is_null());

  const ToolRun dated = runKvcalc(with(plain, {"--first-payment", "122827", "--format", "csv"}));
  ASSERT_EQ(dated.status, 0) << dated.err;
  std::istringstream lines(dated.out);
  std::string header, first, second, third;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_EQ(header, "period,principal,interest,insurance,payment,balance,date");
  EXPECT_EQ(first.substr(first.rfind(',') + 1), "2027-12-28");
  EXPECT_EQ(second.substr(second.rfind(',') + 1), "2028-01-11") << "every 14 days, across the year's end";
  EXPECT_EQ(third.substr(third.rfind(',') + 1), "2028-01-25");
}

TEST(KvcalcDates, TheTableOpensWithTheBorrowersSummaryAndSummaryLeavesTheRowsOut) {
  const ToolRun table = runKvcalc(kFixed);
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out.rfind("ANNUAL PERCENTAGE RATE", 0), 0u) << table.out.substr(0, 400);
  EXPECT_NE(table.out.find("\nPayoff date               2057-02-15\n"), std::string::npos);
  // --summary is the table without its schedule rows: the borrower's summary and the totals
  const ToolRun summary = runKvcalc(with(kFixed, {"--summary"}));
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_EQ(table.out.substr(0, summary.out.size()), summary.out);
  EXPECT_EQ(summary.out.find("balance\n"), std::string::npos) << "no schedule heading:\n" << summary.out;
  EXPECT_NE(summary.out.find("  360 payments of       914.74  monthly from 03/15/2027\n"), std::string::npos);
  EXPECT_NE(summary.out.find("PAYOFF DATE              02/15/2057"), std::string::npos);
}

TEST(KvcalcDates, ALoanWithDatesIsSavedAsVersionTwoAndReadBackByBothPrograms) {
  const services::testing::TempDir dir;
  const auto path = dir.path() / "DATED.KV$";
  ASSERT_EQ(runKvcalc(with(kFixed, {"--save-loan", path.string(), "--summary"})).status, 0);
  const std::string bytes = slurp(path);
  ASSERT_EQ(bytes.size(), 483u + 8 + 21 + 8);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xC8\0\0\0", 4));
  EXPECT_EQ(bytes.substr(483, 8), std::string("DATE\x15\0\0\0", 8));
  EXPECT_EQ(bytes.substr(491, 21), "010127031527000200000");

  // the program's retrieve
  worksheet::LoanFile file;
  ASSERT_EQ(worksheet::readLoanFile(path, file), worksheet::LoanFileRead::Ok);
  worksheet::Worksheet sheet;
  worksheet::applyLoanFile(sheet, file);
  EXPECT_EQ(sheet.dates.field(d::kFirstPaymentDate), "031527");
  EXPECT_EQ(sheet.dates.units(d::kPrepaidCharge), 200000);

  // kvcalc's: the same loan, its rate asked for by the file's first payment date
  const Json fromFile = json({"--loan", path.string()});
  const Json fromOptions = json(kFixed);
  EXPECT_EQ(fromFile.at("disclosure"), fromOptions.at("disclosure"));
  EXPECT_EQ(fromFile.at("schedule"), fromOptions.at("schedule"));
  EXPECT_EQ(fromFile.at("results").at("annualPercentageRate"), fromOptions.at("results").at("annualPercentageRate"));

  // a file the program saves, with its dates, is kvcalc's loan too; an option replaces the file's date
  sheet.dates.setField(d::kFirstPaymentDate, "041527");
  const auto saved = dir.path() / "SAVED.KV$";
  ASSERT_TRUE(worksheet::saveLoanFile(saved, worksheet::loanFileOf(sheet)));
  EXPECT_EQ(json({"--loan", saved.string()}).at("disclosure").at("payoffDate"), "2057-03-15");
  EXPECT_EQ(json({"--loan", saved.string(), "--first-payment", "051527"}).at("disclosure").at("payoffDate"),
            "2057-04-15");

  // without dates the file is the 483-byte record of version 1.00, as it always was
  const auto plain = dir.path() / "PLAIN.KV$";
  ASSERT_EQ(
      runKvcalc({"--amount", "100000", "--rate", "10.5", "--term", "360", "--save-loan", plain.string(), "--summary"})
          .status,
      0);
  EXPECT_EQ(slurp(plain).size(), 483u);
  EXPECT_EQ(slurp(plain).substr(0, 4), std::string("\x64\0\0\0", 4));
}

}  // namespace
}  // namespace kv::kvcalc::testing
