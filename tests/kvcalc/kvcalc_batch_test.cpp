#include "kvcalc_oracle.hpp"
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

#include <map>

namespace kv::kvcalc::testing {
namespace {

// Cuts at each comma and knows nothing of quotes, so it suits rows without quoted cells. Empty
// cells are kept: "a,,b" gives three fields, and an empty line gives one empty field.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = line.find(',', from);
    fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return fields;
    from = comma + 1;
  }
}

// Amounts are in hundredths, as unitsOf reads them from a cell. apr and oddDays are either both
// set or both empty, and expectRow relies on that.
struct Expected {
  std::int64_t payment, totalInterest, finalPeriod;
  std::optional<std::int64_t> apr, oddDays;
  std::int64_t totalPaid = 0, totalOfPayments = 0;
};

// The odd days are passed in by the caller, worked out by hand, and count only for a loan with apr
// set. Interest is what was paid less the loan amount; insurance enters totalOfPayments alone.
Expected expectedOf(const OracleLoan& loan, std::int64_t oddDays = 0) {
  const Request r = oracle(loan);
  Expected e{r.get(rq::payment),
             r.get(rq::totalPaid) - r.get(rq::loanAmount),
             static_cast<std::int64_t>(r.finalPeriod()),
             std::nullopt,
             std::nullopt,
             r.get(rq::totalPaid),
             r.get(rq::totalPaid) + r.get(rq::totalInsurance)};
  if (loan.apr) {
    e.apr = r.get(rq::annualPercentageRate);
    e.oddDays = oddDays;
  }
  return e;
}

// number is the line in the input, not the row's place in the output. The size check is an ASSERT
// because the indexing below needs ten fields; it leaves this function, but the calling test goes
// on.
void expectRow(const std::string& line, int number, const Expected& e) {
  const auto f = fieldsOf(line);
  ASSERT_EQ(f.size(), 10u) << line;
  EXPECT_EQ(f[0], std::to_string(number)) << line;
  EXPECT_EQ(unitsOf(f[1]), e.payment) << line;
  EXPECT_EQ(unitsOf(f[2]), e.totalInterest) << line;
  EXPECT_EQ(std::stoll(f[3]), e.finalPeriod) << line;
  if (e.apr) {
    EXPECT_EQ(unitsOf(f[4]), *e.apr) << line;
    EXPECT_EQ(std::stoll(f[5]), *e.oddDays) << line;
  } else {
    // Without an APR request both cells must be blank; a zero would be a failure.
    EXPECT_EQ(f[4], "") << line;
    EXPECT_EQ(f[5], "") << line;
  }
  EXPECT_EQ(f[6], "") << line;
  EXPECT_EQ(unitsOf(f[7]), e.totalPaid) << line;
  EXPECT_EQ(unitsOf(f[8]), e.totalOfPayments) << line;
  EXPECT_EQ(f[9], "") << line << ": no interest saved without extra payments";
}

// Rates are in thousandths of a percent and amounts in cents: 10500 is 10.5 % and 10000000 is
// 100,000.00.
const OracleLoan kFixed{.rate = 10500, .amount = 10000000};
// The same steps as the CSV cell 8:12:360:O;9:12:360:R;10:336:360:R in kMixed; their months, 12 +
// 12 + 336, fill the 360 of the term.
const OracleLoan kStep{.rate = 10000,
                       .amount = 10000000,
                       .type = 'S',
                       .steps = {{8000, 12, 360, 'O'}, {9000, 12, 360, 'R'}, {10000, 336, 360, 'R'}}};
// From 01/01/90 to 03/15/90 is 73 days; less a regular period of 30 that leaves the 43 odd days
// the mixed batch expects.
const OracleLoan kConsumerApr{.term = "060",
                              .rate = 9000,
                              .amount = 1000000,
                              .apr = true,
                              .prepaid = 20000,
                              .loanDate = "010190",
                              .firstPayment = "031590"};
const OracleLoan kBiweeklyApr{.term = "180", .rate = 9000, .amount = 5000000, .type = 'B', .apr = true};

const char* const kMixed =
    "amount,rate,term,type,step,apr,prepaid-finance-charge,loan-date,first-payment\n"
    "100000,10.5,360,,,,,,\n"
    "50000,9,180,biweekly,,yes,,,\n"
    "\n"
    "100000,10,360,step,8:12:360:O;9:12:360:R;10:336:360:R,,,,\n"
    "1000,0,36,,,,,,\n"
    "10000,9,60,,,yes,200,010190,031590\r\n"
    "\"100000.00\",10.5,360,\"fixed\",,no,,,\n";

TEST(KvcalcBatch, MixedLoansWithOneBadLine) {
  const services::testing::TempDir dir;
  const auto file = dir.path() / "loans.csv";
  // The temporary stream closes at the end of this statement, so the text is on disk before kvcalc
  // starts. Binary mode keeps the \r\n as written.
  std::ofstream(file, std::ios::binary) << kMixed;
  const ToolRun run = runKvcalc({"--batch", file.string(), "--jobs", "3"});
  EXPECT_EQ(run.status, 2) << "a line failed";
  EXPECT_EQ(run.err, "kvcalc: " + file.string() + " line 6: --rate: must not be zero\n");
  const auto lines = linesOf(run.out);
  // The header and six loans: the blank line has no row, the refused one does.
  ASSERT_EQ(lines.size(), 7u) << run.out;
  EXPECT_EQ(lines[0],
            "line,payment,total-interest,final-period,apr,odd-days,error,total-paid,total-of-payments,"
            "interest-saved");
  expectRow(lines[1], 2, expectedOf(kFixed));
  expectRow(lines[2], 3, expectedOf(kBiweeklyApr));
  expectRow(lines[3], 5, expectedOf(kStep));
  // A refused line keeps all ten columns: its number, five blanks, the error in the seventh cell,
  // then three blanks.
  EXPECT_EQ(lines[4], "6,,,,,,--rate: must not be zero,,,");
  expectRow(lines[5], 7, expectedOf(kConsumerApr, 43));
  expectRow(lines[6], 8, expectedOf(kFixed));
}

// Three different loans take turns, so rows put out of order by the eight workers would show in
// the line number, and between neighbours in the payment too.
TEST(KvcalcBatch, ResultsKeepTheInputOrderOnManyThreads) {
  std::string csv = "term,rate,amount\n";
  constexpr int kLoans = 240;
  for (int i = 0; i < kLoans; ++i)
    csv += i % 3 == 0 ? "360,10.5,100000\n" : i % 3 == 1 ? "180,7.25,150000\n" : "12,12,1000\n";
  const ToolRun run = runKvcalc({"--batch", "-", "--jobs", "8"}, RunOptions{.input = csv});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << "no progress bar when standard error is not a terminal";
  const auto lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLoans + 1));
  const std::array<const char*, 3> payments{"914.74", "1369.29", "88.85"};
  for (int i = 0; i < kLoans; ++i) {
    const auto f = fieldsOf(lines[static_cast<std::size_t>(i + 1)]);
    ASSERT_EQ(f.at(0), std::to_string(i + 2));
    ASSERT_EQ(f.at(1), payments[static_cast<std::size_t>(i % 3)]) << "line " << i + 2;
  }
}

// The input has no apr column, so the option has to reach each line by itself. The second loan's
// charge equals its amount of 10000, the smallest charge that is refused.
TEST(KvcalcBatch, AprForEveryLineAsJson) {
  const ToolRun run =
      runKvcalc({"--batch", "-", "--apr", "--format", "json"},
                RunOptions{.input = "amount,rate,term,prepaid-finance-charge\n10000,9,60,200\n10000,9,60,10000\n"});
  EXPECT_EQ(run.status, 2);
  const nlohmann::json j = nlohmann::json::parse(run.out);
  ASSERT_EQ(j.size(), 2u);
  OracleLoan loan = kConsumerApr;
  // The CSV gives no dates, so the borrowed loan's dates are cleared to zeros and no odd days are
  // expected.
  loan.loanDate = loan.firstPayment = "000000";
  EXPECT_EQ(unitsOf(j[0].at("annualPercentageRate")), expectedOf(loan).apr);
  EXPECT_EQ(j[0].at("oddDays"), 0);
  EXPECT_EQ(j[1].at("line"), 3);
  EXPECT_EQ(j[1].at("error"), "--prepaid-finance-charge: must be less than the loan amount");
}

TEST(KvcalcBatch, LoanFilesByNameInTheCurrentDirectory) {
  const services::testing::TempDir dir;
  // A loan file built by hand. Each replacement is as long as what it replaces, so the later
  // offsets stay valid; the first needs an explicit length because the literal contains NUL bytes.
  std::string record(483, ' ');
  record.replace(0, 4, std::string("\x64\0\0\0", 4));  // version 1.00
  record.replace(44, 5, "00100");
  // 3 + 3 + 5 + 9 + 9 digits fill the 29 bytes: term 360, rate 10500 and amount 010000000 in cents
  // are the figures of kFixed.
  record.replace(169, 29, std::string("360") + "000" + "10500" + "010000000" + "000000000");
  for (std::size_t k = 0; k < 12; ++k) record.replace(227 + 12 * k, 12, k == 0 ? "00000000000O" : "00000000000 ");
  record.replace(411, 61, std::string(61, '0'));
  std::ofstream(dir.path() / "LOAN1.KV$", std::ios::binary) << record;
  // "loan1" and "LOAN1.KV$" must both find the same file, so case and extension are optional. The
  // last two names fail in different ways: one is not a valid name, the other has no file.
  std::ofstream(dir.path() / "loans.csv") << "loan,apr\nloan1,\nLOAN1.KV$,yes\n../LOAN1,\nNOFILE,\n";
  const ToolRun run = runKvcalc({"--batch", "loans.csv"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(run.status, 2);
  const auto lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  expectRow(lines[1], 2, expectedOf(kFixed));
  OracleLoan withApr = kFixed;
  withApr.apr = true;
  expectRow(lines[2], 3, expectedOf(withApr));
  EXPECT_EQ(lines[3], "4,,,,,,--loan: '../LOAN1' is not a loan name of 1 to 8 letters or digits,,,");
  EXPECT_EQ(lines[4], "5,,,,,,NOFILE.KV$: cannot be read (No such file or directory),,,");
  EXPECT_EQ(linesOf(run.err).size(), 2u) << run.err;
}

// The quotes make the comma part of the cell. Both spellings must come to 10000000 cents, the
// amount of kFixed.
TEST(KvcalcBatch, AmountsWithThousandsSeparatorsInCells) {
  const ToolRun run = runKvcalc(
      {"--batch", "-"}, RunOptions{.input = "amount,rate,term\n\"100,000\",10.5,360\n\"100,000.00\",10.5,360\n"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  expectRow(lines[1], 2, expectedOf(kFixed));
  expectRow(lines[2], 3, expectedOf(kFixed));
}

TEST(KvcalcBatch, AnErrorQuotingAHugeCellIsCutAt200Characters) {
  const std::string huge(16000, '9');  // within the longest line
  // a cell of multi-byte characters is cut at a character's start, so the JSON stays UTF-8
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "\xE2\x82\xAC";
  // The first bad cell holds 16000 digits, the second 300 characters of three bytes each, 900
  // bytes in all.
  const std::string csv = "amount,rate,term\n" + huge + ",10,36\n1000,\"" + wide + "\",36\n";
  const ToolRun csvRun = runKvcalc({"--batch", "-"}, RunOptions{.input = csv});
  EXPECT_EQ(csvRun.status, 2);
  const auto lines = linesOf(csvRun.out);
  ASSERT_EQ(lines.size(), 3u);
  const std::string prefix = "2,,,,,,";
  // The text before the digits takes 11 characters, so 189 nines survive and the closing quote is
  // lost.
  EXPECT_EQ(lines[1], prefix + ("--amount: '" + huge).substr(0, 200) + ",,,");
  for (const std::string& line : linesOf(csvRun.err)) EXPECT_LE(line.size(), 240u);

  const ToolRun jsonRun = runKvcalc({"--batch", "-", "--format", "json"}, RunOptions{.input = csv});
  EXPECT_EQ(jsonRun.status, 2);
  // The parser throws on malformed UTF-8, so a character cut in half would already fail here.
  const nlohmann::json j = nlohmann::json::parse(jsonRun.out);
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0].at("error").get<std::string>().size(), 200u);
  const std::string cutWide = j[1].at("error").get<std::string>();
  EXPECT_LE(cutWide.size(), 200u);
  // The opening "--rate: '" takes 9 bytes and 63 whole characters take 189, 198 together; a 64th
  // would make 201.
  EXPECT_GT(cutWide.size(), 190u);
  EXPECT_EQ(cutWide.rfind("--rate: '\xE2\x82\xAC", 0), 0u) << cutWide.substr(0, 20);
}

// id also becomes the test's name suffix, where GoogleTest accepts only letters, digits and
// underscores.
struct BadBatch {
  const char* id;
  const char* csv;
  const char* err;  // after "kvcalc: standard input"
};

class KvcalcBadBatch : public ::testing::TestWithParam<BadBatch> {};

TEST_P(KvcalcBadBatch, IsReportedWithItsLineNumber) {
  const BadBatch& c = GetParam();
  const ToolRun run = runKvcalc({"--batch", "-"}, RunOptions{.input = c.csv});
  EXPECT_EQ(run.status, 2) << c.id;
  // err starts with a space because it is joined directly to the input's name.
  EXPECT_EQ(run.err, "kvcalc: standard input" + std::string(c.err) + "\n") << c.id;
}

// In paymentPastItsField the amount itself fits, but one month at 12 % a year adds 1 %, 99,500.00,
// and the single payment of 10,049,500.00 no longer does. columnTwice shows that "--amount" and
// "amount" name the same column.
INSTANTIATE_TEST_SUITE_P(
    Batches, KvcalcBadBatch,
    ::testing::Values(
        BadBatch{"empty", "", " line 1: no header line"},
        BadBatch{"unknownColumn", "amount,colour\n", " line 1: 'colour' is not a loan option name"},
        BadBatch{"columnTwice", "amount,rate,--amount\n", " line 1: the column 'amount' is named twice"},
        BadBatch{"tooManyFields", "amount,rate,term\n1000,10,36,9\n", " line 2: 4 fields, the header names 3"},
        BadBatch{"openQuote", "amount,rate,term\n\"1000,10,36\n",
                 " line 2: not a comma-separated line (a quote is not closed)"},
        BadBatch{"flagNeitherYesNorNo", "amount,rate,term,apr\n1000,10,36,maybe\n",
                 " line 2: --apr: 'maybe' is neither yes nor no"},
        BadBatch{"paymentPastItsField", "amount,rate,term\n9950000,12,1\n",
                 " line 2: --amount: the payment 10049500.00 does not fit its field (at most 9999999.99): the loan is "
                 "too large for its rate and term"},
        BadBatch{"malformedValue", "amount,rate,term\n1000,ten,36\n",
                 " line 2: --rate: 'ten' is not a rate in percent (at most 2 digits, a point and 3 decimals)"}),
    [](const auto& i) { return std::string(i.param.id); });

}  // namespace
}  // namespace kv::kvcalc::testing
