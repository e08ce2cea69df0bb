// The questions of loans through libkorvald.so's C entries: each answer is kvcalc's JSON for the same question,
// and each refusal an error object.
#include "korvald.h"

#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace kv::api::testing {
namespace {

using kvcalc::testing::runKvcalc;
using nlohmann::json;

// The returned text belongs to the caller and goes back through korvald_free, even when parsing
// throws. The dumped request is a temporary that lives until the entry has returned.
json answer(char* (*entry)(const char*), const json& request) {
  const std::unique_ptr<char, void (*)(char*)> text(entry(request.dump().c_str()), korvald_free);
  return json::parse(text.get());
}

// Sends the text as it stands, for requests that a json value could not hold or dump, such as
// bytes that are not UTF-8.
json answerText(char* (*entry)(const char*), const std::string& text) {
  const std::unique_ptr<char, void (*)(char*)> answered(entry(text.c_str()), korvald_free);
  return json::parse(answered.get());
}

json kvcalcJson(const std::vector<std::string>& args, const std::string& input = {}) {
  const kvcalc::testing::ToolRun run = runKvcalc(args, {.input = input});
  // An EXPECT, since gtest's ASSERT macros need a function returning void; the tool's error output
  // is shown when the status is not 0.
  EXPECT_EQ(run.status, 0) << run.err;
  return json::parse(run.out);
}

const json kThirty = {{"amount", "300000"}, {"rate", "6.5"}, {"term", 360}};
const json kFifteen = {{"amount", "300000"}, {"rate", "5.75"}, {"term", 180}, {"prepaid-finance-charge", "2000"}};

TEST(ApiDecisions, CompareIsKvcalcsComparison) {
  // The third loan has a rate of 0 and is refused, while the two before it must still be compared.
  json mine =
      answer(korvald_compare, json::array({kThirty, kFifteen, {{"amount", "1000"}, {"rate", 0}, {"term", 360}}}));
  // The same three loans as CSV on standard input. The empty last field matches the charge that
  // kThirty leaves out.
  json theirs =
      kvcalcJson({"--compare", "--batch", "-", "--format", "json"},
                 "amount,rate,term,prepaid-finance-charge\n300000,6.5,360,\n300000,5.75,180,2000\n1000,0,360,\n");
  // Stops the test here, because the lines below index the third loan.
  ASSERT_EQ(mine["loans"].size(), 3u) << mine.dump();
  // Unnamed loans are counted from one, so index 2 is "loan 3".
  EXPECT_EQ(mine["loans"][2]["name"], "loan 3");
  EXPECT_EQ(mine["loans"][2]["error"]["option"], "--rate");
  // Only the two accepted loans are matched with the tool's, and without their names, which are
  // not part of what is compared.
  for (std::size_t k = 0; k < 2; ++k) {
    mine["loans"][k].erase("name");
    theirs["loans"][k].erase("name");
    EXPECT_EQ(mine["loans"][k], theirs["loans"][k]) << k;
  }
  // Two different refusals: an array with too few loans, and a single loan object where an array
  // belongs.
  EXPECT_EQ(answer(korvald_compare, json::array({kThirty}))["error"]["message"],
            "a comparison takes two to four loans, not 1");
  EXPECT_EQ(answer(korvald_compare, kThirty)["error"]["message"], "the loans are not a JSON array");
}

TEST(ApiDecisions, RefinanceSolveAndYearlyAreKvcalcs) {
  // The existing loan's amount, rate and term become one colon-separated argument for the tool.
  // Neither side gives an amount for the new loan.
  EXPECT_EQ(answer(korvald_refinance, {{"existing", {{"amount", "280000"}, {"rate", "7.25"}, {"term", 300}}},
                                       {"new", {{"rate", "5.5"}, {"term", 300}}},
                                       {"costs", "4000"}}),
            kvcalcJson({"--refinance", "280000:7.25:300", "--rate", "5.5", "--term", "300", "--costs", "4000",
                        "--format", "json"}));
  EXPECT_EQ(
      answer(korvald_solve, {{"solve", "amount"}, {"payment", "1000"}, {"rate", "6.5"}, {"term", 360}}),
      kvcalcJson({"--solve", "amount", "--payment", "1000", "--rate", "6.5", "--term", "360", "--format", "json"}));
  EXPECT_EQ(answer(korvald_yearly, kFifteen),
            kvcalcJson({"--yearly", "--amount", "300000", "--rate", "5.75", "--term", "180", "--prepaid-finance-charge",
                        "2000", "--format", "json"}));
}

TEST(ApiDecisions, RefusalsAreErrorObjects) {
  // The interest of one month is 100000 x 10.5 % / 12 = 875.00, exactly the payment, so the
  // balance would never fall and no term exists.
  const json none =
      answer(korvald_solve, {{"solve", "term"}, {"payment", "875"}, {"amount", "100000"}, {"rate", "10.5"}});
  EXPECT_EQ(none["error"]["option"], "--solve");
  EXPECT_EQ(none["error"]["message"], "no term fits a payment of 875.00: it is not above the interest alone, 875.00");
  EXPECT_EQ(answer(korvald_solve, {{"solve", "years"}, {"payment", "1"}})["error"]["option"], "--solve");
  // All 360 payments of the 360-month loan have been reached, so nothing is left to refinance. The
  // refusal names the JSON key, without the dashes of a command-line option.
  const json paidOff =
      answer(korvald_refinance, {{"existing", kThirty}, {"reached", 360}, {"new", {{"rate", "5"}, {"term", 300}}}});
  EXPECT_EQ(paidOff["error"]["option"], "reached");
  // "points" stands beside the two loans here, not inside one of them.
  EXPECT_EQ(answer(korvald_refinance, {{"existing", kThirty}, {"new", kThirty}, {"points", "1"}})["error"]["option"],
            "points");
  // The costs are a JSON number here, where the accepted request above gives them as a string.
  EXPECT_EQ(answer(korvald_refinance, {{"existing", kThirty}, {"new", kThirty}, {"costs", 10.5}})["error"]["option"],
            "costs");
  EXPECT_EQ(answer(korvald_yearly, {{"amount", "1000"}})["error"]["option"], "--term");
  // A null request still yields a text that must be freed; it is searched as plain text and not
  // parsed.
  const std::unique_ptr<char, void (*)(char*)> null(korvald_yearly(nullptr), korvald_free);
  EXPECT_NE(std::string(null.get()).find("\"error\""), std::string::npos);
}

// Text that is no character, or an integer beyond any term, is refused as korvald_compute refuses it, naming
// the term; in a comparison only that loan's slot is refused and the others are compared.
TEST(ApiDecisions, ALoansTextIsCheckedAsKorvaldComputeChecksIt) {
  const std::string good = kThirty.dump();
  // In a raw string the escape reaches the parser unchanged; it names a low surrogate with no high
  // one before it, which is no character.
  const std::string surrogate = R"({"amount": "300000", "rate": "5.75", "term": 180, "description": "\udcff"})";
  // Here the compiler turns the escape into the single byte 0xFF, which cannot occur in UTF-8.
  const std::string notUtf8 = "{\"amount\": \"300000\", \"rate\": \"5\", \"term\": 180, \"description\": \"\xff\"}";
  // This is 2^64, one more than an unsigned 64-bit integer can hold.
  const std::string tooLarge = R"({"amount": "300000", "rate": "5", "term": 18446744073709551616})";
  const json compared =
      answerText(korvald_compare, "[" + good + ", " + surrogate + ", " + notUtf8 + ", " + tooLarge + "]");
  ASSERT_EQ(compared["loans"].size(), 4u) << compared.dump();
  // The value is const, so indexing cannot add a missing key: the compared loan must carry "error"
  // with the value null.
  EXPECT_TRUE(compared["loans"][0]["error"].is_null()) << compared["loans"][0].dump();
  EXPECT_EQ(compared["loans"][0]["firstPayment"], "1896.20");
  // Starts at 1 because slot 0 holds the good loan; slots 1 to 3 hold the refused texts in the
  // order they were joined.
  for (std::size_t k = 1; k < 4; ++k) {
    const std::string& text = k == 1 ? surrogate : k == 2 ? notUtf8 : tooLarge;
    // The answer to the same text on its own is the reference for the comparison slot and for both
    // entries below.
    const json alone = answerText(korvald_compute, text)["error"];
    EXPECT_EQ(compared["loans"][k]["name"], "loan " + std::to_string(k + 1));
    EXPECT_EQ(compared["loans"][k]["error"]["option"], alone["option"]) << k;
    EXPECT_EQ(compared["loans"][k]["error"]["message"], alone["message"]) << k;
    for (char* (*entry)(const char*) : {korvald_yearly, korvald_solve}) {
      // substr(1) drops the loan's opening brace, so the solve keys are placed before its own
      // fields and the faulty text stays byte for byte.
      const std::string asked = entry == korvald_solve ? R"({"solve": "amount", "payment": "1000", )" + text.substr(1)
                                                       : text;
      const json refused = answerText(entry, asked)["error"];
      EXPECT_EQ(refused["kind"], "loan") << k;
      EXPECT_EQ(refused["option"], alone["option"]) << k;
      EXPECT_EQ(refused["message"], alone["message"]) << k;
    }
  }
  // The loop only shows that the entries agree with each other; these two lines fix which option
  // the refusal names.
  EXPECT_EQ(answerText(korvald_compute, surrogate)["error"]["option"], "--description");
  EXPECT_EQ(answerText(korvald_compute, tooLarge)["error"]["option"], "--term");
}

}  // namespace
}  // namespace kv::api::testing
