// The engine's console line as kvcalc's warning: on standard error, per batch line, and in the JSON output.
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kv::kvcalc::testing {
namespace {

constexpr const char* kGemLine = "APRSUB ... GEM LOAN EXCEEDED 12 CHANGES";

// 100,000.00 over 360 months as a growing-equity loan: at 8 % its payment would rise more than eleven times.
const std::vector<std::string> kGemLoan{"--amount", "100000", "--rate", "8", "--term", "360", "--type", "gem"};

TEST(KvcalcWarnings, TheEngineLineIsAWarningOnStandardErrorOnce) {
  const ToolRun run = runKvcalc(kGemLoan);
  EXPECT_EQ(run.status, 0) << "a warning is not a failure";
  EXPECT_EQ(run.err, std::string("kvcalc: warning: ") + kGemLine + "\n");
  EXPECT_EQ(run.out.find("APRSUB"), std::string::npos) << "the table stays clean";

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
  EXPECT_EQ(nlohmann::json::parse(fixed.out).at("warnings"), nlohmann::json::array());
}

TEST(KvcalcWarnings, ABatchNamesTheLineOfEachWarning) {
  const std::string csv = "amount,rate,term,type\n100000,8,360,\n100000,8,360,gem\n\n100000,4,360,gem\n";
  const ToolRun run = runKvcalc({"--batch", "-", "--jobs", "2"}, RunOptions{.input = csv});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, std::string("kvcalc: standard input line 3: warning: ") + kGemLine +
                         "\nkvcalc: standard input line 5: warning: " + kGemLine + "\n");

  const ToolRun json = runKvcalc({"--batch", "-", "--format", "json"}, RunOptions{.input = csv});
  const auto all = nlohmann::json::parse(json.out);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].at("warnings"), nlohmann::json::array());
  EXPECT_EQ(all[1].at("warnings"), nlohmann::json::array({kGemLine}));
  EXPECT_EQ(all[2].at("warnings"), nlohmann::json::array({kGemLine}));
}

}  // namespace
}  // namespace kv::kvcalc::testing
