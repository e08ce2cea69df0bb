// The engine's console line as kvcalc's warning: on standard error, per batch line, and in the JSON output.
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kv::kvcalc::testing {
namespace {

// the engine's own line, "APRSUB ... GEM LOAN EXCEEDED 12 CHANGES", told in plain words
constexpr const char* kGemLine = "the payment changes 12 times: the schedule's twelfth line holds the rest as one";

// 100,000.00 over 360 months as a growing-equity loan: at 8 % its payment would rise more than eleven times.
const std::vector<std::string> kGemLoan{"--amount", "100000", "--rate", "8", "--term", "360", "--type", "gem"};

TEST(KvcalcWarnings, TheEngineLineIsAWarningOnStandardErrorOnce) {
  const ToolRun run = runKvcalc(kGemLoan);
  EXPECT_EQ(run.status, 0) << "a warning is not a failure";
  EXPECT_EQ(run.err, std::string("kvcalc: warning: ") + kGemLine + "\n");
  EXPECT_EQ(run.out.find("twelfth line"), std::string::npos) << "the table stays clean";
  EXPECT_EQ(run.err.find("APRSUB"), std::string::npos);

  const ToolRun fixed = runKvcalc({"--amount", "100000", "--rate", "8", "--term", "360"});
  EXPECT_EQ(fixed.err, "");
}

TEST(KvcalcWarnings, JsonCarriesThemInAnArray) {
  std::vector<std::string> args = kGemLoan;
  args.insert(args.end(), {"--format", "json"});
  const ToolRun run = runKvcalc(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j.at("warnings"), nlohmann::json::array({kGemLine}));

  const ToolRun fixed = runKvcalc({"--amount", "100000", "--rate", "8", "--term", "360", "--format", "json"});
  // The key must be there even with nothing to report: at() throws when it is missing, and the
  // value must be an empty array.
  EXPECT_EQ(nlohmann::json::parse(fixed.out).at("warnings"), nlohmann::json::array());
}

TEST(KvcalcWarnings, ABatchNamesTheLineOfEachWarning) {
  const std::string csv = "amount,rate,term,type\n100000,8,360,\n100000,8,360,gem\n\n100000,4,360,gem\n";
  const ToolRun run = runKvcalc({"--batch", "-", "--jobs", "2"}, RunOptions{.input = csv});
  EXPECT_EQ(run.status, 0) << run.err;
  // at 4 % the payment rises past its fourteenth change
  const std::string gemAt4 = "the payment changes 14 times: the schedule's twelfth line holds the rest as one";
  EXPECT_EQ(run.err, std::string("kvcalc: standard input line 3: warning: ") + kGemLine +
                         "\nkvcalc: standard input line 5: warning: " + gemAt4 + "\n");

  const ToolRun json = runKvcalc({"--batch", "-", "--format", "json"}, RunOptions{.input = csv});
  const auto all = nlohmann::json::parse(json.out);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].at("warnings"), nlohmann::json::array());
  EXPECT_EQ(all[1].at("warnings"), nlohmann::json::array({kGemLine}));
  EXPECT_EQ(all[2].at("warnings"), nlohmann::json::array({gemAt4}));
}

// 100,000.00 at 8 % adjustable from the first year, 2 points a change, with `maximum` as its maximum rate.
std::vector<std::string> adjustableAt8WithMaximum(const char* maximum) {
  return {"--amount",
          "100000",
          "--rate",
          "8",
          "--term",
          "360",
          "--type",
          "adjustable",
          "--index",
          "5",
          "--margin",
          "2.75",
          "--rate-increase-cap",
          "2",
          "--first-rate-change",
          "12",
          "--rate-change-frequency",
          "12",
          "--first-payment-change",
          "12",
          "--payment-change-frequency",
          "12",
          "--max-rate",
          maximum};
}

// The warnings in plain words, each where a user should know: the JSON's array holds the same words as standard
// error; a loan that reaches none of them has none.
TEST(KvcalcWarnings, ALoanThatAUserShouldKnowAboutSaysWhy) {
  const struct {
    const char* id;
    std::vector<std::string> args;
    const char* warning;
  } cases[] = {
      {"belowTheInterest",
       {"--amount", "250000", "--rate", "7.25", "--term", "360", "--payment", "1000"},
       "payment below the interest: the balance grows and period 360 pays 905,299.75"},
      {"graduatedOnItsOwnTerm",
       {"--amount", "100000", "--rate", "10.5", "--term", "240", "--type", "gpm1"},
       "graduated factors are for 180 or 360 months: on 240, period 240 pays 70,981.51"},
      {"maximumBelowTheNoteRate", adjustableAt8WithMaximum("6"),
       "maximum interest rate 6.000 % is below the note rate 8.000 %"},
      {"graduatedOn360", {"--amount", "100000", "--rate", "10.5", "--term", "360", "--type", "gpm1"}, nullptr},
      {"adjustableWithinItsCaps", adjustableAt8WithMaximum("12"), nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--insurance", "none", "--format", "json"});
    const ToolRun run = runKvcalc(args);
    ASSERT_EQ(run.status, 0) << c.id << ": " << run.err;
    const nlohmann::json warnings = nlohmann::json::parse(run.out).at("warnings");
    if (c.warning == nullptr) {
      EXPECT_EQ(warnings, nlohmann::json::array()) << c.id;
      EXPECT_EQ(run.err, "") << c.id;
      continue;
    }
    EXPECT_EQ(warnings, nlohmann::json::array({c.warning})) << c.id;
    EXPECT_EQ(run.err, std::string("kvcalc: warning: ") + c.warning + "\n") << c.id;
  }
}

}  // namespace
}  // namespace kv::kvcalc::testing
