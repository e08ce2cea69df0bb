/*
 * Checks the annual percentage rate and the odd days that the command-line tool reports. Each case
 * states one loan twice, as arguments for the tool and as terms for the oracle, and the two
 * results must agree. The parameterized test reads the tool's JSON output, while the last test
 * looks for the same figures in the printed table.
 */
#include "kvcalc_oracle.hpp"
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

namespace kv::kvcalc::testing {
namespace {

struct AprCase {
  const char* id;
  std::vector<std::string> args;
  // Must describe the same loan as args, but in record units: a rate of 8 becomes 8000, an amount
  // of 100000 becomes 10000000 cents, and an index of 5 plus a margin of 2.75 becomes 7750.
  OracleLoan loan;
  // Worked out by hand as the days to the first payment beyond 30, and 0 when there are no dates.
  // From December 15, 1999 to February 1, 2000 is 16 + 31 + 1 = 48 days, which leaves 18.
  std::int64_t oddDays;
};

class KvcalcApr : public ::testing::TestWithParam<AprCase> {};

TEST_P(KvcalcApr, RateAndOddDaysAreTheEngines) {
  const AprCase& c = GetParam();
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--apr", "--format", "json"});
  const ToolRun run = runKvcalc(args);
  // Stops here on failure, because parsing output that is not JSON would throw and hide the tool's
  // own error text.
  ASSERT_EQ(run.status, 0) << c.id << ": " << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  const Request expected = oracle(c.loan);
  EXPECT_EQ(unitsOf(j.at("results").at("annualPercentageRate")), expected.get(rq::annualPercentageRate)) << c.id;
  EXPECT_EQ(j.at("results").at("oddDays").get<std::int64_t>(), c.oddDays) << c.id;
  expectJsonMatches(j, expected, c.id);
}

// The shared loan comes first and the extra options follow. Its figures have to be kept in step
// with consumerOracle below, where 10000 is 1000000 cents, 9 is 9000 and 200 is 20000.
std::vector<std::string> consumerLoan(std::initializer_list<std::string> more) {
  std::vector<std::string> a{"--amount", "10000", "--rate", "9", "--term", "60", "--prepaid-finance-charge", "200"};
  a.insert(a.end(), more);
  return a;
}

OracleLoan consumerOracle(const char* from, const char* to) {
  // Members not named here keep their defaults, and those named must stay in the order in which
  // OracleLoan declares them. A date of "000000" stands for a loan without dates.
  return OracleLoan{.term = "060",
                    .rate = 9000,
                    .amount = 1000000,
                    .apr = true,
                    .prepaid = 20000,
                    .loanDate = from,
                    .firstPayment = to};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, KvcalcApr,
    ::testing::Values(
        AprCase{"noDates", consumerLoan({}), consumerOracle("000000", "000000"), 0},
        // 73 days to the first payment: 43 beyond a month
        AprCase{"oddFirstPeriod", consumerLoan({"--loan-date", "010190", "--first-payment", "031590"}),
                consumerOracle("010190", "031590"), 43},
        AprCase{"thirtyDaysAreNoOddDays", consumerLoan({"--loan-date", "010190", "--first-payment", "013190"}),
                consumerOracle("010190", "013190"), 0},
        AprCase{"acrossTheCentury", consumerLoan({"--loan-date", "121599", "--first-payment", "020100"}),
                consumerOracle("121599", "020100"), 18},
        AprCase{"adjustablePaymentFigure",
                {"--amount", "100000", "--rate", "8", "--term", "360", "--type", "adjustable", "--index", "5", "--margin",
                 "2.75", "--first-rate-change", "12", "--rate-change-frequency", "12", "--first-payment-change", "12",
                 "--payment-change-frequency", "12", "--rate-increase-cap", "2", "--prepaid-finance-charge", "1500"},
                OracleLoan{.rate = 8000, .amount = 10000000, .adjustable = true,
                           .arm = ArmTerms{.increaseCap = 2000, .maxRate = 7750, .firstRateChange = 12,
                                           .rateFrequency = 12, .firstPaymentChange = 12, .paymentFrequency = 12,
                                           .projectedRate = 7750},
                           .apr = true, .prepaid = 150000},
                0}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

TEST(KvcalcApr, PrepaidChargeAndOddPeriodShowInTheTable) {
  const Request expected = oracle(consumerOracle("010190", "031590"));
  const ToolRun run = runKvcalc(consumerLoan({"--apr", "--loan-date", "010190", "--first-payment", "031590"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::int64_t apr = expected.get(rq::annualPercentageRate);
  EXPECT_GT(apr, 9000) << "a prepaid charge raises the rate above the note rate";
  // Adding 1000 and dropping the first digit keeps the leading zeros of the fraction: 10045 gives
  // "10" and "1045", hence "10.045".
  const std::string rate = std::to_string(apr / 1000) + "." + std::to_string(1000 + apr % 1000).substr(1);
  // The spaces after the label and the line end are part of the match, so a change in the table's
  // layout fails here as well.
  EXPECT_NE(run.out.find("Annual percentage rate    " + rate + " %\n"), std::string::npos) << run.out.substr(0, 600);
  EXPECT_NE(run.out.find("Odd days                  43\n"), std::string::npos) << run.out.substr(0, 600);
}

}  // namespace
}  // namespace kv::kvcalc::testing
