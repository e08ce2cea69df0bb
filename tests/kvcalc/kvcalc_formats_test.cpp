/*
 * Runs the tool on loans given as command-line arguments and checks its CSV, JSON, table and
 * report output, mainly against the request record that the oracle fills for the same loan. Such a
 * loan is stated twice, as decimal text for the tool and as scaled integers for the oracle, and
 * the two statements have to be changed together. Printed schedule lines are split into fields and
 * turned back into integer units before they are compared. The report is instead compared byte for
 * byte with one rendered from a worksheet holding the oracle's results. The table of loan kinds
 * goes through JSON only.
 */
#include "kvcalc_oracle.hpp"
#include "kvcalc_runner.hpp"

#include "report.hpp"
#include "screens/kva001.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kv::kvcalc::testing {
namespace {

// The same loan as kFixedOracle below. Rates there are in thousandths of a percent and amounts in
// cents, so 10.5 is 10500 and 100000 is 10000000. The oracle side names no term, so OracleLoan's
// default has to stay equal to the 360 given here.
const std::vector<std::string> kFixedLoan{"--amount", "100000", "--rate", "10.5", "--term", "360"};
const OracleLoan kFixedOracle{.rate = 10500, .amount = 10000000};

// Takes the arguments by value, so the shared kFixedLoan is not changed by a test that adds to it.
std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

// A blank separator means any run of white space, so padded table columns give no empty fields.
// With another separator empty fields are kept, except after a trailing one: "a,,b" gives three
// fields but "a," gives one.
std::vector<std::string> fieldsOf(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  if (separator == ' ') {
    for (std::string f; in >> f;) fields.push_back(f);
  } else {
    for (std::string f; std::getline(in, f, separator);) fields.push_back(f);
  }
  return fields;
}

// One schedule line of six columns (period, principal, interest, insurance, payment, balance) against the record.
void expectScheduleLine(const std::vector<std::string>& f, const Request& r, std::size_t n) {
  // A fatal check, because the lines below index up to f[5]. It leaves only this helper, and the
  // caller goes on to the next period.
  ASSERT_EQ(f.size(), 6u) << "period " << n;
  EXPECT_EQ(std::stoul(f[0]), n);
  // The last two are crossed on purpose: the printed line has payment before balance, while Row
  // takes the balance first.
  const engine::testing::Row row{unitsOf(f[1]), unitsOf(f[2]), unitsOf(f[3]), unitsOf(f[5]), unitsOf(f[4])};
  EXPECT_EQ(row, r.row(n)) << "period " << n;
}

TEST(KvcalcFormats, CsvIsTheScheduleRowByRow) {
  const Request expected = oracle(kFixedOracle);
  const ToolRun run = runKvcalc(with(kFixedLoan, {"--format", "csv"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = linesOf(run.out);
  // The heading accounts for the extra line and also makes lines[n] the line of period n.
  ASSERT_EQ(lines.size(), expected.finalPeriod() + 1);
  EXPECT_EQ(lines[0], "period,principal,interest,insurance,payment,balance");
  // One row as literal text, to fix the format as well as the values. A month's interest on 100000
  // at 10.5 % is 875.00, the payment of 914.74 leaves 39.74 of principal, and the balance falls to
  // 99960.26. The insurance of 20.79 is not part of the payment column.
  EXPECT_EQ(lines[1], "1,39.74,875.00,20.79,914.74,99960.26");
  for (std::size_t n = 1; n < lines.size(); ++n) expectScheduleLine(fieldsOf(lines[n], ','), expected, n);
}

TEST(KvcalcFormats, JsonHoldsTheResultsStreamAndSchedule) {
  const Request expected = oracle(kFixedOracle);
  const ToolRun run = runKvcalc(with(kFixedLoan, {"--format", "json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  // Figures are JSON strings with a fixed number of decimals, so the 10.5 that was typed comes
  // back as 10.500.
  EXPECT_EQ(j.at("inputs").at("rate"), "10.500");
  EXPECT_EQ(j.at("inputs").at("amount"), "100000.00");
  EXPECT_EQ(j.at("results").at("loanTypeName"), "Fixed Rate");
  EXPECT_EQ(j.at("results").at("payment"), "914.74");
  EXPECT_FALSE(j.at("results").contains("annualPercentageRate")) << "only when asked";
  expectJsonMatches(j, expected, "fixed");
}

TEST(KvcalcFormats, TableShowsThePaymentTotalsAndTheSchedule) {
  const Request expected = oracle(kFixedOracle);
  const ToolRun run = runKvcalc(kFixedLoan);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = linesOf(run.out);
  // Finds the first line that begins with the label and returns the first word after it. If the
  // label is there with nothing behind it, at(0) throws and the test fails.
  const auto valueOf = [&](const std::string& label) {
    for (const std::string& l : lines)
      if (l.rfind(label, 0) == 0) return fieldsOf(l.substr(label.size()), ' ').at(0);
    // A marker instead of a failure, so that a test can also expect a line to be absent, as the
    // one for the annual percentage rate does.
    return std::string("(missing)");
  };
  // The blank at the end of the label keeps a longer word that begins with "Payment" from
  // matching.
  EXPECT_EQ(unitsOf(valueOf("Payment ")), expected.get(rq::payment));
  EXPECT_EQ(unitsOf(valueOf("Total payments")), expected.get(rq::totalPaid));
  // The expected interest is derived from two fields of the record: what is paid in total less the
  // amount lent.
  EXPECT_EQ(unitsOf(valueOf("Total interest")), expected.get(rq::totalPaid) - expected.get(rq::loanAmount));
  EXPECT_EQ(std::stoul(valueOf("Final period")), expected.finalPeriod());
  EXPECT_EQ(valueOf("Annual percentage rate"), "(missing)");

  // The first word has to be exactly "period", so the "Final period" line above the schedule is
  // not taken for the heading.
  const auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    const auto f = fieldsOf(l, ' ');
    return !f.empty() && f[0] == "period";
  });
  // Has to be fatal, since heading + 1 below would step past the end if no heading was found.
  ASSERT_NE(heading, lines.end());
  const std::vector<std::string> rows(heading + 1, lines.end());
  // All lines after the heading count as rows, so a footer or a blank line at the end would fail
  // here.
  ASSERT_EQ(rows.size(), expected.finalPeriod());
  for (std::size_t n = 1; n <= rows.size(); ++n) expectScheduleLine(fieldsOf(rows[n - 1], ' '), expected, n);
}

// The worksheet as the program holds it for the same loan, with the engine's results in its request.
worksheet::Worksheet fixedLoanSheet(const std::string& title) {
  namespace f = worksheet::screens::kva001;
  // Entry fields hold what a user would have typed, in the same scaled units as kFixedOracle. The
  // values have to match that loan, or the report would show inputs that do not belong to its
  // results.
  worksheet::Worksheet sheet;
  sheet.entry.setField(f::kTitle, title);
  sheet.entry.setUnits(f::kVersion, worksheet::kVersionHundredths);
  sheet.entry.setField(f::kDescription1, "Fixed loan");
  sheet.entry.setUnits(f::kTerm, 360);
  sheet.entry.setUnits(f::kRate, 10500);
  sheet.entry.setUnits(f::kAmount, 10000000);
  // Boxes are numbered from 1, and each is set to a blank, so no option is marked.
  for (int k = 1; k <= worksheet::box::kCount; ++k) sheet.entry.setField(f::boxField(k), " ");
  sheet.entry.setField(f::kKeyLegend, "F5=FILE");
  const Request r = oracle(kFixedOracle);
  // Replaces the start of the sheet's request with the whole record, results and schedule
  // included. The payment shown in the entry is then taken from the same record, so the two cannot
  // disagree.
  std::copy(r.bytes().begin(), r.bytes().end(), sheet.request.begin());
  sheet.entry.setUnits(f::kPayment, r.get(rq::payment));
  return sheet;
}

TEST(KvcalcFormats, ReportIsThePrintedReportsBytesWithThePremiumNamed) {
  // Set before the settings are read and before the tool runs, as both sides need the same title.
  // The 1 replaces a value that is already in the environment.
  setenv("KORVALD_TITLE", "KVCALC TEST TITLE", 1);
  const worksheet::Settings settings = worksheet::Settings::fromEnvironment();
  std::string expected = worksheet::reportBytes(fixedLoanSheet(settings.title), settings, "03/15/90", "14:05:09");
  // the one line the program does not print: the premium the figures include, under the payment
  const std::size_t afterPayment = expected.find("\r\n", expected.find("Payment Amount:")) + 2;
  // The text depends on the fixed loan's insurance and term, so it has to follow any change to
  // kFixedOracle.
  std::string premium = "      Insurance premium: F, 0.2500 % a year for 360 periods";
  // Padded with blanks to 80 columns before the line end is added, because the comparison is by
  // bytes and trailing blanks count.
  premium.resize(80, ' ');
  expected.insert(afterPayment, premium + "\r\n");
  // Date and time are passed in, equal to those given to reportBytes above. Taken from the clock,
  // they would differ from run to run.
  const ToolRun run = runKvcalc(with(kFixedLoan, {"--description", "Fixed loan", "--format", "report", "--report-date",
                                                  "03/15/90", "--report-time", "14:05:09"}));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_FALSE(expected.empty());
  // The report has to begin with escape and E. They are two literals because E is a hexadecimal
  // digit: written together, it would be read as part of the \x escape.
  EXPECT_EQ(expected.substr(0, 2),
            "\x1b"
            "E");
  // The sizes are compared first, so a missing or extra line shows up as two numbers.
  ASSERT_EQ(run.out.size(), expected.size());
  // A plain truth check, because EXPECT_EQ would print both whole reports, control bytes included,
  // on a mismatch.
  EXPECT_TRUE(run.out == expected) << "the report bytes differ";
}

// Loans of every kind against the record the worksheet would send for them.
struct KindCase {
  // Used as the test's name, so it has to be unique and without blanks or punctuation.
  const char* id;
  std::vector<std::string> args;
  // What the engine should be sent, which is not always the arguments word for word. A step's "o"
  // becomes 'O', an equal loan without --payment-change gets 13, and a typed payment of 914.74
  // that equals the calculated one is left out.
  OracleLoan loan;
  // Compared exactly, including the double blanks in names such as "Step Rate  (Split Rate)".
  const char* typeName;
};

class KvcalcLoanKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(KvcalcLoanKinds, JsonFiguresAreTheEngines) {
  const KindCase& c = GetParam();
  // --format goes last, after the case's own arguments, so the cases themselves must not choose a
  // format.
  const ToolRun run = runKvcalc(with(c.args, {"--format", "json"}));
  ASSERT_EQ(run.status, 0) << c.id << ": " << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j.at("results").at("loanTypeName"), c.typeName) << c.id;
  expectJsonMatches(j, oracle(c.loan), c.id);
}

// clang-format off
const std::vector<std::string> kArm{"--index", "5", "--margin", "2.75", "--first-rate-change", "12",
                                    "--rate-change-frequency", "12", "--first-payment-change", "12",
                                    "--payment-change-frequency", "12", "--rate-increase-cap", "2",
                                    "--max-payment-change", "7.5", "--max-balance", "125"};
// the defaults KVA001B gives: maximum rate 5.000 + 2.750, projected rate that rounded to the eighth
const ArmTerms kArmDefaults{.increaseCap = 2000, .maxRate = 7750, .maxPaymentChange = 7500, .firstRateChange = 12,
                            .rateFrequency = 12, .firstPaymentChange = 12, .paymentFrequency = 12, .maxBalance = 125,
                            .projectedRate = 7750};
// clang-format on

std::vector<std::string> loanArgs(const char* amount, const char* rate, const char* term,
                                  std::initializer_list<std::string> more, const std::vector<std::string>& extra = {}) {
  // Amount, rate and term come first, then the case's own options, then the shared set in extra,
  // such as kArm.
  std::vector<std::string> a{"--amount", amount, "--rate", rate, "--term", term};
  a.insert(a.end(), more);
  a.insert(a.end(), extra.begin(), extra.end());
  return a;
}

ArmTerms armWith(std::int64_t maxRate, std::int64_t projected) {
  ArmTerms a = kArmDefaults;
  a.maxRate = maxRate;
  a.projectedRate = projected;
  return a;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, KvcalcLoanKinds,
    ::testing::Values(
        KindCase{"balloon", loanArgs("50000", "9", "360", {"--balloon", "60"}),
                 OracleLoan{.balloon = "060", .rate = 9000, .amount = 5000000}, "Fixed Rate"},
        KindCase{"biweekly", loanArgs("100000", "10", "360", {"--type", "biweekly"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = 'B'}, "Bi-weekly loan"},
        KindCase{"gem", loanArgs("80000", "9.25", "360", {"--type", "gem"}),
                 OracleLoan{.rate = 9250, .amount = 8000000, .type = 'G'}, "GEM Loan"},
        KindCase{"step", loanArgs("100000", "10", "360", {"--type", "step", "--step", "8:12:360:O", "--step", "9:12:360:R",
                                                          "--step", "10:336:360:R"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = 'S',
                            .steps = {{8000, 12, 360, 'O'}, {9000, 12, 360, 'R'}, {10000, 336, 360, 'R'}}},
                 "Step Rate  (Split Rate)"},
        KindCase{"buydown", loanArgs("100000", "10", "360", {"--type", "buydown", "--step", "8:12:360:o", "--step", "9:12:360:O",
                                                             "--step", "10:336:360:O"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = 'C',
                            .steps = {{8000, 12, 360, 'O'}, {9000, 12, 360, 'O'}, {10000, 336, 360, 'O'}}},
                 "Consumer Buydown"},
        KindCase{"interestOnlyThenStep", loanArgs("100000", "10", "360", {"--type", "interest-only", "--type", "step",
                                                                          "--step", "10:360:360:R"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = 'J', .steps = {{10000, 360, 360, 'R'}}},
                 "Interest only, then step rate"},
        KindCase{"equalTakeTwo", loanArgs("100000", "10", "360", {"--type", "equal", "--qualifying-rate", "8",
                                                                  "--payment-change", "25"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = 'E', .qualifyingRate = 8000, .paymentChange = 25},
                 "EQUAL Loan"},
        KindCase{"equalDefaultTakeOne", loanArgs("100000", "10", "360", {"--type", "equal", "--qualifying-rate", "8"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = 'E', .qualifyingRate = 8000, .paymentChange = 13},
                 "EQUAL Loan"},
        KindCase{"gpm2", loanArgs("100000", "10", "360", {"--type", "gpm2"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = '2'}, "GPM Loan   (Plan 2)"},
        KindCase{"adjustableDefaults", loanArgs("100000", "8", "360", {"--type", "adjustable"}, kArm),
                 OracleLoan{.rate = 8000, .amount = 10000000, .adjustable = true, .arm = kArmDefaults}, "Adjustable rate"},
        KindCase{"adjustableMaxRateRounded", loanArgs("100000", "8", "360", {"--type", "adjustable", "--max-rate", "9.93"}, kArm),
                 OracleLoan{.rate = 8000, .amount = 10000000, .adjustable = true, .arm = armWith(9930, 9875)},
                 "Adjustable rate"},
        KindCase{"adjustableRoundedUp", loanArgs("100000", "8", "360", {"--type", "adjustable", "--max-rate", "9.94"}, kArm),
                 OracleLoan{.rate = 8000, .amount = 10000000, .adjustable = true, .arm = armWith(9940, 10000)},
                 "Adjustable rate"},
        KindCase{"adjustableProjectedAsTyped", loanArgs("100000", "8", "360", {"--type", "adjustable", "--projected-rate", "9.93"}, kArm),
                 OracleLoan{.rate = 8000, .amount = 10000000, .adjustable = true, .arm = armWith(7750, 9930)},
                 "Adjustable rate"},
        KindCase{"biweeklyAdjustable", loanArgs("100000", "10", "360", {"--type", "biweekly+adjustable"}, kArm),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = 'B', .adjustable = true, .arm = kArmDefaults},
                 "Bi-weekly adjustable rate"},
        KindCase{"gparm3", loanArgs("100000", "10", "360", {"--type", "adjustable+gpm3"}, kArm),
                 OracleLoan{.rate = 10000, .amount = 10000000, .type = '3', .adjustable = true, .arm = kArmDefaults},
                 "GPARM Loan  (Plan 3)"},
        KindCase{"enteredPaymentKept", loanArgs("100000", "10", "360", {"--payment", "900"}),
                 OracleLoan{.rate = 10000, .amount = 10000000, .enteredPayment = 90000}, "Fixed Rate"},
        KindCase{"enteredPaymentEqual", loanArgs("100000", "10.5", "360", {"--payment", "914.74"}),
                 OracleLoan{.rate = 10500, .amount = 10000000}, "Fixed Rate"},
        KindCase{"calculatedPaymentChosen", loanArgs("100000", "10", "360", {"--payment", "900", "--use-calculated"}),
                 OracleLoan{.rate = 10000, .amount = 10000000}, "Fixed Rate"}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

TEST(KvcalcFormats, EnteredPaymentIsComparedWithTheCalculatedOne) {
  // Without --use-calculated the typed 900 remains the payment, and the results still have to show
  // the 877.57 it replaced. The case calculatedPaymentChosen covers the opposite choice.
  const ToolRun run = runKvcalc(loanArgs("100000", "10", "360", {"--payment", "900", "--format", "json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json r = nlohmann::json::parse(run.out).at("results");
  EXPECT_EQ(r.at("calculatedPayment"), "877.57");
  EXPECT_EQ(r.at("payment"), "900.00");
  // A JSON boolean, unlike the amounts beside it, which are strings.
  EXPECT_EQ(r.at("enteredPaymentUsed"), true);
}

}  // namespace
}  // namespace kv::kvcalc::testing
