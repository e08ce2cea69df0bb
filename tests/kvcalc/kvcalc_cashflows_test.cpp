// --cashflows: a loan of every kind at 0 % gives its schedule back, the pool of a batch is the sum of its loans'
// projections, and a refused assumption or loan is named.
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace kv::kvcalc::testing {
namespace {

using Json = nlohmann::json;

// The first list is taken by value, so shared constants such as kFixed are extended in a copy and
// stay unchanged.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more) {
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

// The base loan: most kinds below only append options to it, and the refusal cases add the option
// under test.
const std::vector<std::string> kFixed{"--amount", "100000", "--rate", "10", "--term", "360"};
// clang-format off
const std::vector<std::string> kArm{"--type", "adjustable", "--index", "5", "--margin", "2.75", "--first-rate-change", "12",
                                    "--rate-change-frequency", "12", "--first-payment-change", "12",
                                    "--payment-change-frequency", "12", "--projected-rate", "9"};
// clang-format on

struct Kind {
  // Names the kind in failure messages, since one test loops over them all.
  const char* id;
  std::vector<std::string> loan;
};

// Bi-weekly loans are absent because --cashflows refuses them. The two-step loans cover the full
// term, 12 + 348 = 360 months; gpm5 has its own arguments because its term is 180.
std::vector<Kind> everyKind() {
  return {
      {"fixed", kFixed},
      {"balloon", with(kFixed, {"--balloon", "84"})},
      {"extras", with(kFixed, {"--extra", "200@13-", "--extra", "10000@60"})},
      {"gem", with(kFixed, {"--type", "gem"})},
      {"buydown", with(kFixed, {"--type", "buydown", "--step", "8:12:360:O", "--step", "10:348:360:O"})},
      {"equal", with(kFixed, {"--type", "equal", "--qualifying-rate", "8"})},
      {"adjustable", with(kFixed, kArm)},
      {"interestOnly", with(kFixed, {"--type", "interest-only"})},
      {"step", with(kFixed, {"--type", "step", "--step", "8:12:360:O", "--step", "10:348:360:R"})},
      {"gpm1", with(kFixed, {"--type", "gpm1"})},
      {"gpm5", {"--amount", "100000", "--rate", "10", "--term", "180", "--type", "gpm5"}},
  };
}

// A bad exit status is recorded without stopping, so the parse still runs; output that is not JSON
// throws and fails the test as well.
Json jsonOf(const ToolRun& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  return Json::parse(run.out);
}

// Reads an amount string with a point and two decimals as whole cents: "-12.34" becomes -1234.
long long cents(const Json& text) {
  std::string s = text.get<std::string>();
  const bool negative = !s.empty() && s[0] == '-';
  // The sign goes first because "-0.47" would otherwise lose it: its whole part reads as 0, and
  // the result would be +47.
  if (negative) s.erase(0, 1);
  const std::size_t point = s.find('.');
  const long long v = std::stoll(s.substr(0, point)) * 100 + std::stoll(s.substr(point + 1));
  return negative ? -v : v;
}

TEST(KvcalcCashFlows, EveryKindAtNoPrepaymentAndNoDefaultIsItsSchedule) {
  for (const Kind& k : everyKind()) {
    // Copied by value: the parsed document is a temporary, and a reference into it would dangle
    // after this statement.
    const Json schedule = jsonOf(runKvcalc(with(k.loan, {"--format", "json"})))["schedule"];
    // a severity, a lag and a price change nothing while nothing defaults
    const Json flows = jsonOf(runKvcalc(with(
        k.loan, {"--cashflows", "--cpr", "0", "--cdr", "0", "--severity", "40", "--lag", "6", "--format", "json"})));
    const Json& rows = flows["cashflows"];
    // Kinds that end early must end in the same period in both runs; the equal sizes also keep
    // schedule[n] in range.
    ASSERT_EQ(rows.size(), schedule.size()) << k.id;
    for (std::size_t n = 0; n < rows.size(); ++n) {
      const Json& s = schedule[n];
      const Json& r = rows[n];
      // s is const, and reading a missing key of a const object is undefined in nlohmann::json, so
      // the key is tested first. The schedule lists extra payments apart, while the projection
      // counts them as scheduled principal.
      const long long extra = s.contains("extra") ? cents(s["extra"]) : 0;
      ASSERT_EQ(cents(r["scheduledPrincipal"]), cents(s["principal"]) + extra) << k.id << " period " << n + 1;
      ASSERT_EQ(cents(r["interest"]), cents(s["interest"])) << k.id << " period " << n + 1;
      ASSERT_EQ(cents(r["balance"]), cents(s["balance"])) << k.id << " period " << n + 1;
      ASSERT_EQ(cents(r["prepaid"]) + cents(r["defaulted"]) + cents(r["fee"]), 0) << k.id;
    }
  }
}

// Projects five lines as one pool, then each accepted loan alone under the same scenario, and
// compares period by period. Rounding must therefore happen per loan before adding; rounding only
// the pool's totals could differ by cents.
TEST(KvcalcCashFlows, ThePoolIsTheSumOfItsLoansToTheCent) {
  const std::string tape =
      "amount,rate,term,type,step,extra\n100000,10,360,,,\n250000,7.25,180,,,200@13-\n1000,0,36,,,\n"
      "80000,9,360,step,8:12:360:O;9:348:360:R,\n50000,9,180,biweekly,,\n";
  // Shared by the batch and the single runs so that their assumptions cannot drift apart. --price
  // is given to the batch alone, because a yield is not a sum.
  const std::vector<std::string> scenario{"--cashflows", "--psa", "150", "--cdr", "2",   "--severity",
                                          "35",          "--lag", "12",  "--fee", "0.25"};
  std::vector<std::string> args{"--batch", "-", "--format", "json", "--jobs", "3", "--price", "99"};
  args.insert(args.end(), scenario.begin(), scenario.end());
  const ToolRun batch = runKvcalc(args, RunOptions{.input = tape});
  EXPECT_EQ(batch.status, 2);  // the refused lines are named, the others computed
  EXPECT_EQ(batch.err,
            "kvcalc: standard input line 4: --rate: must not be zero\n"
            "kvcalc: standard input line 6: --type: cash flows are projected for monthly loans, not bi-weekly ones\n");
  const Json poolFlows = Json::parse(batch.out);

  // Period, then column name, to cents. Missing entries start at zero, so loans of different
  // lengths add up: the 180-month loan simply contributes nothing to later periods.
  std::map<std::size_t, std::map<std::string, long long>> sums;
  long long start = 0;
  for (const std::vector<std::string>& loan :
       {std::vector<std::string>{"--amount", "100000", "--rate", "10", "--term", "360"},
        {"--amount", "250000", "--rate", "7.25", "--term", "180", "--extra", "200@13-"},
        {"--amount", "80000", "--rate", "9", "--term", "360", "--type", "step", "--step", "8:12:360:O", "--step",
         "9:348:360:R"}}) {
    std::vector<std::string> one = loan;
    one.insert(one.end(), scenario.begin(), scenario.end());
    one.insert(one.end(), {"--format", "json"});
    const Json flows = jsonOf(runKvcalc(one));
    start += cents(flows["summary"]["startBalance"]);
    // The period is the key and a number, not an amount string, so it is left out of the sums.
    for (const Json& r : flows["cashflows"])
      for (const auto& [name, value] : r.items())
        if (name != "period") sums[r["period"].get<std::size_t>()][name] += cents(value);
  }
  const Json& rows = poolFlows["cashflows"];
  // The pool must run exactly as long as its longest loan.
  ASSERT_EQ(rows.size(), sums.size());
  for (const Json& r : rows)
    for (const auto& [name, value] : r.items())
      if (name != "period") {
        ASSERT_EQ(cents(value), (sums[r["period"].get<std::size_t>()][name])) << name << r;
      }
  EXPECT_EQ(cents(poolFlows["summary"]["startBalance"]), start);
  // 100,000 + 250,000 + 80,000 = 430,000.00. The fixed figure shows that neither refused loan
  // entered the pool, which comparing two computed sums alone would not.
  EXPECT_EQ(cents(poolFlows["summary"]["startBalance"]), 43000000);
  EXPECT_TRUE(poolFlows["summary"]["yield"].contains("bondEquivalent")) << poolFlows["summary"];
}

TEST(KvcalcCashFlows, ARefusedAssumptionNamesItsOption) {
  // In "6,101" the comma separates monthly values, so the message names value 2. For psaTooFast,
  // 100 PSA rises by 0.2 % a month up to month 30; at 2000 that is 4 % a month, exactly 100 % in
  // month 25 and 104 % in month 26.
  const struct {
    const char* id;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {"cprOver", {"--cashflows", "--cpr", "6,101"}, "kvcalc: --cpr: '101' (value 2) is not 0 to 100 %\n"},
      {"cprNotANumber",
       {"--cashflows", "--cpr", "six"},
       "kvcalc: --cpr: 'six' is not a percent with at most six places\n"},
      {"severityOver", {"--cashflows", "--severity", "100.5"}, "kvcalc: --severity: '100.5' is not 0 to 100 %\n"},
      {"cprAndPsa", {"--cashflows", "--cpr", "6", "--psa", "100"}, "kvcalc: --psa: cannot be given with cpr\n"},
      {"psaTooFast", {"--cashflows", "--psa", "2000"}, "kvcalc: --psa: gives a CPR above 100 % in month 26\n"},
      {"lag", {"--cashflows", "--lag", "361"}, "kvcalc: --lag: '361' is not a number of months from 0 to 360\n"},
      {"noCashflows", {"--cdr", "1"}, "kvcalc: --cdr: only with --cashflows\n"},
      {"report", {"--cashflows", "--format", "report"}, "kvcalc: --format: with --cashflows only table, csv or json\n"},
      {"biweekly",
       {"--cashflows", "--type", "biweekly"},
       "kvcalc: --type: cash flows are projected for monthly loans, not bi-weekly ones\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = kFixed;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun refused = runKvcalc(args);
    EXPECT_EQ(refused.status, 2) << c.id;
    EXPECT_EQ(refused.err, c.err) << c.id;
    // A refusal must come before anything is written to standard output.
    EXPECT_TRUE(refused.out.empty()) << c.id;
  }
  // a price below what 100 % a month is worth: no rate gives it; that is the yield's own error; the flows are written
  const ToolRun noYield = runKvcalc(with(kFixed, {"--cashflows", "--price", "0.5", "--format", "json"}));
  EXPECT_EQ(noYield.status, 0);
  EXPECT_EQ(Json::parse(noYield.out)["summary"]["yield"]["error"]["term"], "price");
}

TEST(KvcalcCashFlows, CsvRowsAndTheVectorsLastValueCarriedOn) {
  const ToolRun run = runKvcalc(
      {"--amount", "1000", "--rate", "12", "--term", "3", "--cashflows", "--cpr", "100,0", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Interest is 10.00 and principal 340.02 - 10.00 = 330.02. The remaining 669.98 is prepaid at
  // 100 %, so the cash flow is 1010.00 and no second row follows.
  EXPECT_EQ(run.out,
            "period,scheduled-payment,scheduled-principal,interest,prepaid,defaulted,loss,recovery,fee,balance,"
            "cash-flow\n1,340.02,330.02,10.00,669.98,0.00,0.00,0.00,0.00,0.00,1010.00\n");
  // 12 % a year in month 1 and 6 % from month 2 on
  const ToolRun vector = runKvcalc(
      {"--amount", "1000", "--rate", "12", "--term", "3", "--cashflows", "--cpr", "12,6", "--format", "json"});
  // A yearly rate becomes a monthly one by 1 - (1 - CPR)^(1/12): 12 % gives 0.0105962410 and 6 %
  // gives 0.0051430128.
  const Json rows = jsonOf(vector)["cashflows"];
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["prepaid"], "7.10");  // 669.98 * 0.0105962410
  // period 2: (662.88 - 333.32 * 662.88 / 669.98 = 329.79) * 0.0051430128 = 1.7131
  EXPECT_EQ(rows[1]["prepaid"], "1.71");
}

}  // namespace
}  // namespace kv::kvcalc::testing
