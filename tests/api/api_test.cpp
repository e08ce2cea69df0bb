/*
 * Tests the library's C interface from the outside, comparing it with the kvcalc command line,
 * with fixed JSON error objects and with its own other calls. The loans in kLoans feed both sides:
 * they go to the library as JSON or as columns, and to kvcalc as options or as a batch file, and
 * the answers must agree. Text the library hands back is copied and released with korvald_free,
 * while cash flow rows have a release call of their own. The module test changes an environment
 * variable of the whole process and sets it again at its end, because an engine is loaded per
 * thread.
 */
#include "korvald.h"

#include "kvcalc_runner.hpp"

#include "loan_file_reader.hpp"
#include "loan_file_writer.hpp"
#include "loan_sheet.hpp"

#include "loan_file.hpp"
#include "loan_file_io.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <thread>

namespace kv::api::testing {
namespace {

using kvcalc::testing::runKvcalc;
using nlohmann::json;

// Takes ownership of the returned text, so it is released with korvald_free even if copying it
// throws. A null answer becomes "(null)", which is no JSON, so a caller that parses it fails there
// instead of reading a null pointer. The loan travels as a C string and would end at an embedded
// zero byte.
std::string call(char* (*entry)(const char*), const std::string& loan) {
  const std::unique_ptr<char, void (*)(char*)> text(entry(loan.c_str()), korvald_free);
  return text ? std::string(text.get()) : std::string("(null)");
}
// Only for loans a json value can hold: dump() throws on text that is not UTF-8, and an object
// cannot keep a repeated name. Tests of such input write the JSON text by hand and use call
// directly.
std::string computed(const json& loan) { return call(korvald_compute, loan.dump()); }

// The command line of the same loan: each name an option, an array's values the option repeated.
std::vector<std::string> argsOf(const json& loan) {
  std::vector<std::string> args;
  for (const auto& [name, value] : loan.items()) {
    // A flag is the bare option when true and is left out when false, since the command line has
    // no value to give it.
    if (value.is_boolean()) {
      if (value.get<bool>()) args.push_back("--" + name);
      continue;
    }
    // A single value is wrapped in an array so one loop serves both forms: {"extra", {"200@13-",
    // "10000@60"}} becomes --extra 200@13- --extra 10000@60, and {"term", 360} becomes --term 360.
    for (const json& v : value.is_array() ? value : json::array({value})) {
      args.push_back("--" + name);
      // Strings are taken raw because dump() would put JSON quotes around them; an integer's dump
      // is just its digits.
      args.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    }
  }
  return args;
}

// clang-format off
const std::vector<json> kLoans{
    {{"amount", "100000"}, {"rate", "10.5"}, {"term", 360}},
    {{"amount", "100,000.00"}, {"rate", "10.5"}, {"term", 360}, {"apr", true}, {"insurance", "none"}},
    {{"amount", "10000"}, {"rate", "9"}, {"term", 60}, {"apr", true}, {"prepaid-finance-charge", "200"},
     {"loan-date", "010190"}, {"first-payment", "031590"}},
    {{"amount", "100000"}, {"rate", "10"}, {"term", 360}, {"type", "step"},
     {"step", {"8:12:360:O", "9:12:360:R", "10:336:360:R"}}},
    {{"amount", "100000"}, {"rate", "8"}, {"term", 360}, {"type", {"biweekly", "adjustable"}}, {"index", "5"},
     {"margin", "2.75"}, {"rate-increase-cap", "2"}, {"first-rate-change", 12}, {"rate-change-frequency", 12},
     {"first-payment-change", 12}, {"payment-change-frequency", 12}},
    {{"amount", "80000"}, {"rate", "11"}, {"term", 360}, {"type", "equal"}, {"qualifying-rate", "9"}},
    {{"amount", "90000"}, {"rate", "12"}, {"term", 360}, {"type", "gpm3"}, {"balloon", 84}},
    {{"amount", "100000"}, {"rate", "10.5"}, {"term", 360}, {"extra", {"200@13-", "10000@60"}}, {"apr", true}},
    {{"amount", "50000"}, {"rate", "9"}, {"term", 180}, {"payment", "600"}, {"use-calculated", true},
     {"insurance", "L"}, {"insurance-rate", {"0.5000:120", "0.2500:60"}}, {"description", {"A LOAN", "TWO LINES"}}},
};
// clang-format on

TEST(KorvaldCompute, PrintsWhatKvcalcPrintsByteForByte) {
  for (const json& loan : kLoans) {
    std::vector<std::string> args = argsOf(loan);
    // The library answers in JSON, so kvcalc is asked for the same format.
    args.insert(args.end(), {"--format", "json"});
    const auto run = runKvcalc(args);
    // Checked first, so that a loan kvcalc refuses shows its own error text and not a long
    // difference between outputs.
    ASSERT_EQ(run.status, 0) << loan.dump() << run.err;
    // The raw strings are compared, not parsed values, so the order of names, the spacing and the
    // end of the text must match too.
    EXPECT_EQ(computed(loan), run.out) << loan.dump();
  }
}

// The batch file of the same loans: a repeated option's values joined by ";", a flag "yes".
std::string batchFileOf(const std::vector<json>& loans) {
  // The header is the union of all the loans' names in the order they are first met. A json object
  // lists its names sorted, so the first loan gives amount, rate, term, and the second adds apr
  // and insurance behind them.
  std::vector<std::string> columns;
  for (const json& loan : loans)
    for (const auto& [name, value] : loan.items())
      if (std::find(columns.begin(), columns.end(), name) == columns.end()) columns.push_back(name);
  std::string text;
  for (const std::string& c : columns) text += (text.empty() ? "" : ",") + c;
  for (const json& loan : loans) {
    // The newline goes before each row, which also ends the header; the last row's newline is
    // added on return.
    text += '\n';
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) text += ',';
      // The comma is already written, so a loan without this option leaves an empty cell and its
      // later values stay under their own headers.
      if (!loan.contains(columns[k])) continue;
      const json& v = loan[columns[k]];
      // The cell is built apart from the line because only the finished text shows whether it
      // needs quotes. A boolean is written as "yes" without a look at its value, which fits
      // kLoans, where the flags present are all true.
      std::string cell;
      for (const json& item : v.is_array() ? v : json::array({v}))
        cell += (cell.empty() ? "" : ";") + (item.is_boolean()  ? std::string("yes")
                                             : item.is_string() ? item.get<std::string>()
                                                                : item.dump());
      // Without the quotes an amount such as 100,000.00 would be read as two cells and shift the
      // rest of the row.
      text += cell.find(',') == std::string::npos ? cell : '"' + cell + '"';
    }
  }
  return text + '\n';
}

TEST(KorvaldComputeSummary, GivesTheBatchLinesFiguresWithTheTotalPaid) {
  // The name "-" makes kvcalc read the batch from its standard input, so no file is needed.
  const auto run = runKvcalc({"--batch", "-", "--format", "json"}, {.input = batchFileOf(kLoans)});
  ASSERT_EQ(run.status, 0) << run.err;
  const json lines = json::parse(run.out);
  // The whole vector turns into one JSON array, so this one call covers every loan and the loop
  // below can compare by position.
  const json summaries = json::parse(call(korvald_compute_summary, json(kLoans).dump()));
  // An assertion, not an expectation, because the loop indexes summaries up to kLoans.size().
  ASSERT_EQ(summaries.size(), kLoans.size());
  for (std::size_t k = 0; k < kLoans.size(); ++k) {
    json line = lines[k], summary = summaries[k];
    // A loan sent alone must get the same object it gets as an element of the array.
    EXPECT_EQ(summary, json::parse(call(korvald_compute_summary, kLoans[k].dump()))) << k;
    // The total paid is checked against the full computation as well, so the summary and the
    // schedule call cannot drift apart.
    EXPECT_EQ(summary["totalPaid"], json::parse(computed(kLoans[k]))["results"]["totalPaid"]) << k;
    // the batch line's own columns beside the summary's: its number, the total of payments, the interest saved
    line.erase("line");
    line.erase("totalOfPayments");
    // Only some lines carry this figure; erasing a name that is absent does nothing, so no test
    // for it is needed.
    line.erase("interestSaved");
    EXPECT_EQ(summary, line) << k;
  }
}

TEST(KorvaldComputeSummary, AnswersEachLoanOfAnArrayInItsPlace) {
  // The array is written as text because the fourth loan repeats "rate", which a json object would
  // silently reduce to one. The five elements are a good loan, a zero rate, an array in place of a
  // loan, the repeated name and another good loan.
  const std::string loans =
      R"j([{"amount": "1000", "rate": "5", "term": 12}, {"amount": "1000", "rate": "0", "term": 12},
    [1], {"amount": "1000", "rate": "5", "rate": "5", "term": 12}, {"amount": "1000", "rate": "6", "term": 12}])j";
  const json out = json::parse(call(korvald_compute_summary, loans));
  ASSERT_EQ(out.size(), 5u) << out.dump();
  // 1000 at 5% over 12 months comes to about 85.607 a month, given to the cent as 85.61; the last
  // loan's 6% comes to about 86.066, or 86.07.
  EXPECT_EQ(out[0]["payment"], "85.61");
  EXPECT_EQ(out[1]["error"]["option"], "--rate");
  EXPECT_EQ(out[2]["error"]["message"], "the loan is an array, not a JSON object of loan options");
  EXPECT_EQ(out[3]["error"]["message"], "given twice");
  EXPECT_EQ(out[4]["payment"], "86.07");
  // No loans is a valid request: the answer is an empty array, not an error object.
  EXPECT_EQ(json::parse(call(korvald_compute_summary, "[]")), json::array());
}

TEST(KorvaldComputeSummary, ABadRowIsThatRowsErrorTheOthersComputed) {
  const std::string good = R"j({"amount": "1000", "rate": "5", "term": 12})j";
  // Six rows, good ones at 0, 2 and 5. Between them stand half a surrogate pair, a raw byte 0xFF
  // and a row whose JSON is broken inside its own braces. The end of that broken row can still be
  // found, which is what lets the rows after it be answered.
  const std::string loans = "[" + good + R"j(, {"amount": "1000", "description": "\udcff"}, )j" + good +
                            ", {\"amount\": \"\xff\"}, {\"amount\": 1 2}, " + good + "]";
  const json out = json::parse(call(korvald_compute_summary, loans));
  // An error of the whole call would be an object, so this tells it apart from an array of answers
  // before anything is indexed.
  ASSERT_TRUE(out.is_array()) << out.dump();
  ASSERT_EQ(out.size(), 6u);
  for (std::size_t k : {0u, 2u, 5u}) EXPECT_EQ(out[k]["payment"], "85.61") << k;
  EXPECT_EQ(out[1]["error"]["option"], "--description");
  EXPECT_EQ(out[3]["error"]["message"], "holds the byte 0xFF, which is not UTF-8 text");
  // rfind with position 0 is a test for a prefix: the message must begin this way, and the rest,
  // the parser's own words, is left open.
  EXPECT_EQ(out[4]["error"]["message"].get<std::string>().rfind("the loan is not JSON: parse error at line 1", 0), 0u);
  // an array that is not JSON as a whole is the call's error, as the reader words it
  const json broken = json::parse(call(korvald_compute_summary, "[" + good + ", {\"amount\": \"1"));
  EXPECT_EQ(broken["error"]["message"].get<std::string>().rfind("the loan is not JSON: parse error at line 1", 0), 0u)
      << broken.dump();
}

TEST(KorvaldCompute, AHugeBadValueIsQuotedInAMessageOfAtMost200Bytes) {
  // 4 << 20 is 4,194,304 digits, so a message quoting the value in full would be over four million
  // bytes.
  const std::string amount(4 << 20, '9');
  for (auto entry : {korvald_compute, korvald_compute_summary}) {
    const json out = json::parse(call(entry, R"j({"rate": "5", "term": 12, "amount": ")j" + amount + "\"}"));
    const std::string message = out["error"]["message"];
    // Exactly 200, not just fewer: the opening quote and 199 nines, cut there with no closing
    // quote.
    EXPECT_EQ(message.size(), 200u);
    EXPECT_EQ(message.substr(0, 5), "'9999");
  }
  // cut between characters, never inside one
  const std::string euros = "\xe2\x82\xac";  // three bytes a character
  // One hundred characters of three bytes make 300 bytes, past the limit, and the limit falls
  // inside a character.
  std::string wide;
  for (int k = 0; k < 100; ++k) wide += euros;
  const json out = json::parse(call(korvald_compute, R"j({"rate": "5", "term": 12, "amount": ")j" + wide + "\"}"));
  // The quote takes one byte and 66 whole characters take 198, so the message is 199 bytes. A 67th
  // character would make 202, and filling up to 200 would leave a broken one.
  EXPECT_EQ(out["error"]["message"].get<std::string>(), "'" + wide.substr(0, 198));
}

// The peak of this process's resident memory while `work` runs, above what it held before; nothing where the
// kernel does not let a process reset its peak.
std::optional<long> peakGrowthKb(const std::function<void()>& work) {
  // Reads one figure from the process's status file, in kB. stol skips the blanks before the
  // number and stops at the unit behind it; -1 means the field was not found.
  const auto statusKb = [](std::string_view field) -> long {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return -1;
  };
  {
    // On Linux, writing 5 to this file sets the peak of resident memory back to the present value.
    // Without it the peak of an earlier test would hide what `work` adds.
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    // The text sits in the stream's buffer until the flush, so this is where a file that could not
    // be opened or a refused write shows.
    if (!reset.flush()) return std::nullopt;
  }
  const long before = statusKb("VmRSS:");
  // After a reset the peak stands about at the present size. If it is still more than 1024 kB
  // above, the reset had no effect and a growth measured from here would mean nothing.
  if (before < 0 || statusKb("VmHWM:") > before + 1024) return std::nullopt;
  work();
  // The peak is read, not the present size, so memory that `work` took and gave back is counted
  // too.
  return statusKb("VmHWM:") - before;
}

TEST(KorvaldComputeSummary, HoldsItsInputItsOutputAndOneLoanAtATime) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's own memory is no measure of the call's";
#endif
  // a million small values: each one's error object is the output
  std::string tiny = "[0";
  // The opening "[0" and 999,999 more elements make exactly 1,000,000, the largest count one call
  // takes.
  for (int k = 1; k < 1'000'000; ++k) tiny += ",0";
  tiny += "]";
  std::size_t outputBytes = 0;
  // Only the size is kept, but the library's text and the string copied from it exist together
  // inside the measured work, so both count towards the peak.
  const std::optional<long> tinyKb = peakGrowthKb([&] { outputBytes = call(korvald_compute_summary, tiny).size(); });
  if (!tinyKb) GTEST_SKIP() << "the peak of resident memory cannot be reset here";
  // More than 50 bytes for each element shows that every one was answered with an error object.
  // The limit below then allows three times the output, the two megabytes of input and 32 MiB of
  // slack.
  EXPECT_GT(outputBytes, 1'000'000u * 50);
  // the output is made once and copied once to hand it back; the input is the caller's
  EXPECT_LT(*tinyKb * 1024, static_cast<long>(3 * outputBytes + tiny.size()) + (32 << 20)) << outputBytes;

  // a million extra payments in one loan: refused before anything is built for them
  std::string extras = R"j({"amount": "100000", "rate": "10.5", "term": 360, "extra": ["200@13-")j";
  // Each repeat adds ten bytes, so the text is about 10 MB, while the number of values is far past
  // the twelve a term takes.
  for (int k = 1; k < 1'000'000; ++k) extras += ",\"200@13-\"";
  extras += "]}";
  std::string refused;
  const std::optional<long> extrasKb = peakGrowthKb([&] { refused = call(korvald_compute, extras); });
  // The reset worked a moment ago, so here its failure fails the test and does not skip it.
  ASSERT_TRUE(extrasKb);
  EXPECT_EQ(json::parse(refused)["error"]["message"], "holds more than 12 values; a term takes at most 12");
  // The text may be held about once over, with 32 MiB of slack: some 43.5 MB in all. Building a
  // payment record or a string for each of the million values would go past that.
  EXPECT_LT(*extrasKb * 1024, static_cast<long>(extras.size()) + (32 << 20));
}

TEST(KorvaldComputeSummary, RefusesMoreLoansThanOneCallTakesBeforeComputingAny) {
  std::string loans = "[0";
  // The loop runs to 1,000,000 inclusive, and with the first zero that makes 1,000,001 elements,
  // one more than the limit.
  for (int k = 1; k <= 1'000'000; ++k) loans += ",0";
  loans += "]";
  const json out = json::parse(call(korvald_compute_summary, loans));
  // The reply is a single error object, not an array: the elements are bad loans too, yet none of
  // them gets an error of its own.
  EXPECT_EQ(out["error"]["message"],
            "the array holds 1000001 loans, more than the 1000000 one call takes: give them in several calls");
}

// A loan file is named as a batch file names it: NAME in the current directory, never a path from the data.
TEST(KorvaldComputeSummary, NamesALoanFileAsABatchFileDoes) {
  const json summary = json::parse(call(korvald_compute_summary, R"j({"loan": "/etc/passwd"})j"));
  EXPECT_EQ(summary["error"]["option"], "--loan");
  EXPECT_EQ(summary["error"]["message"], "'/etc/passwd' is not a loan name of 1 to 8 letters or digits");
  // The full call does take a path. It goes on to read the file, and the error then names the path
  // itself as its option, where the summary call stops at --loan.
  const json full = json::parse(computed({{"loan", "/etc/passwd"}}));
  EXPECT_EQ(full["error"]["option"], "/etc/passwd") << full.dump();
}

TEST(KorvaldCompute, TakesAStringAsTheBatchFilesCell) {
  const json asArrays = json::parse(computed(kLoans[3]));
  json asCells = kLoans[3];
  // The array's three steps as one cell joined by semicolons, the form a batch file uses.
  asCells["step"] = "8:12:360:O;9:12:360:R;10:336:360:R";
  asCells["term"] = "360";
  // "no" must count the same as leaving the flag out, since kLoans[3] has no apr at all.
  asCells["apr"] = "no";
  EXPECT_EQ(json::parse(computed(asCells)), asArrays);
  // The same cell with "yes" must switch the rate on; without this check a flag that was ignored
  // in string form would pass the comparison above.
  asCells["apr"] = "yes";
  EXPECT_TRUE(json::parse(computed(asCells))["results"].contains("annualPercentageRate"));
}

// One refused loan with the exact error it must give. The text is raw because many cases are not
// valid JSON, or hold bytes, repeated names or numbers a json value could not carry.
struct BadLoan {
  // Names the case in a failure's output; the test also uses it to pick out the one case that is
  // skipped for the summary call.
  const char* id;
  std::string text;
  json option;  // null when the text is no loan object
  // Compared in full, so any change to the library's wording has to be made here too.
  std::string message;
};

// Both calls must refuse each loan with the same object. The large integers lie just past what 64
// bits hold, such as 18446744073709551616, which is 2 to the 64th. Their messages quote every
// digit, so the value must not pass through floating point on its way to the check.
TEST(KorvaldCompute, RefusesBadInputWithAnErrorObject) {
  // clang-format off
  const std::vector<BadLoan> cases{
      {"notJson",     R"j({"amount": "1)j", nullptr, "the loan is not JSON: parse error at line 1, column 14: syntax error while parsing value - invalid string: missing closing quote; last read: '\"1'"},
      {"empty",       "", nullptr, "the loan is not JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"array",       R"j([1, 2])j", nullptr, "the loan is an array, not a JSON object of loan options"},
      {"unknownName", R"j({"amount": "1000", "rate": "5", "term": 12, "colour": "red"})j", "--colour", "not a loan option"},
      {"float",       R"j({"amount": "1000", "rate": 10.5, "term": 12})j", "--rate", "is a number that is not an integer, which JSON readers take as binary floating point: give it as a string; give a string or an integer"},
      {"boolValue",   R"j({"amount": true, "rate": "5", "term": 12})j", "--amount", "is true; give a string or an integer"},
      {"objectValue", R"j({"amount": "1000", "rate": "5", "term": 12, "step": {"rate": "5"}})j", "--step", "is an object; give a string, an integer or an array of them"},
      {"arrayFlag",   R"j({"amount": "1000", "rate": "5", "term": 12, "apr": ["yes"]})j", "--apr", "is an array; give true, false or a string yes or no"},
      {"flagWord",    R"j({"amount": "1000", "rate": "5", "term": 12, "apr": "maybe"})j", "--apr", "'maybe' is neither yes nor no"},
      {"overflow",    R"j({"amount": "1000", "rate": "5", "term": 1E400})j", nullptr, "the loan is not JSON: number overflow parsing '1E400'"},
      {"bigInteger",  R"j({"amount": 99999999999999999999999, "rate": "5", "term": 12})j", "--amount", "'99999999999999999999999' is not an amount (at most 7 digits, a point and 2 decimals)"},
      {"just2To64",   R"j({"amount": "1000", "rate": "5", "term": 18446744073709551616})j", "--term", "'18446744073709551616' is not a whole number of at most 3 digits"},
      {"below2To63",  R"j({"amount": "1000", "rate": "5", "term": -9223372036854775809})j", "--term", "'-9223372036854775809' is not a whole number of at most 3 digits"},
      {"bigInArray",  R"j({"amount": "1000", "rate": "5", "term": 12, "extra": ["1@1", 184467440737095516160]})j", "--extra", "'184467440737095516160' is not AMOUNT@FIRST[-[LAST][/EVERY]] (e.g. 200@13-, 10000@60 or 1000@12-/12)"},
      {"aprOne",      R"j({"amount": "1000", "rate": "5", "term": 12, "apr": 1})j", "--apr", "is an integer; give true, false or a string yes or no"},
      {"aprZero",     R"j({"amount": "1000", "rate": "5", "term": 12, "apr": 0})j", "--apr", "is an integer; give true, false or a string yes or no"},
      {"aprBig",      R"j({"amount": "1000", "rate": "5", "term": 12, "apr": 99999999999999999999})j", "--apr", "is an integer; give true, false or a string yes or no"},
      {"loneLow",     R"j({"amount": "1000", "rate": "5", "term": 12, "description": "a\udcff"})j", "--description", "holds \\udcff, half of a surrogate pair without its other half: no character"},
      {"loneHigh",    R"j({"amount": "1000", "rate": "5", "term": 12, "description": ["x", "\ud800x"]})j", "--description", "holds \\ud800, half of a surrogate pair without its other half: no character"},
      {"nameSurrogate", R"j({"amount": "1000", "\udfff": "5"})j", nullptr, "a name in the loan holds \\udfff, half of a surrogate pair without its other half: no character"},
      {"encodedSurrogate", "{\"amount\": \"1000\", \"description\": \"\xed\xb3\xbf\"}", "--description", "holds the byte 0xED, which is not UTF-8 text"},
      {"overlong",    "{\"amount\": \"1000\", \"description\": \"\xc0\xaf\"}", "--description", "holds the byte 0xC0, which is not UTF-8 text"},
      {"thirteenExtras", R"j({"amount": "1000", "rate": "5", "term": 12, "extra": ["1@1","1@2","1@3","1@4","1@5","1@6","1@7","1@8","1@9","1@10","1@11","1@12","1@12"]})j", "--extra", "holds more than 12 values; a term takes at most 12"},
      {"twice",       R"j({"amount": "1000", "rate": "5", "rate": "6", "term": 12})j", "--rate", "given twice"},
      {"twoValues",   R"j({"amount": "1000", "rate": ["5", "6"], "term": 12})j", "--rate", "given twice"},
      {"zeroRate",    R"j({"amount": "100000", "rate": "0", "term": 360})j", "--rate", "must not be zero"},
      {"required",    R"j({"amount": "100000", "rate": "5"})j", "--term", "is required (or --loan FILE)"},
      {"badAmount",   R"j({"amount": "1e5", "rate": "5", "term": 12})j", "--amount", "'1e5' is not an amount (at most 7 digits, a point and 2 decimals)"},
      {"notUtf8",     "{\"amount\": \"\xff\", \"rate\": \"5\", \"term\": 12}", "--amount", "holds the byte 0xFF, which is not UTF-8 text"},
  };
  // clang-format on
  for (const BadLoan& c : cases) {
    for (auto entry : {korvald_compute, korvald_compute_summary}) {
      // Wrapped in a string_view because comparing two const char pointers would compare
      // addresses, not letters.
      if (entry == korvald_compute_summary && std::string_view(c.id) == "array") continue;  // loans, each refused
      const std::string text = call(entry, c.text);
      // With exceptions off, a reply that is not JSON comes back as a discarded value, and the
      // next line can report the case and the text.
      const json j = json::parse(text, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << c.id << ": " << text;
      // The whole object is compared, so an extra member beside kind, option and message would
      // fail as well.
      EXPECT_EQ(j, json({{"error", {{"kind", "loan"}, {"option", c.option}, {"message", c.message}}}})) << c.id;
    }
  }
  // A null pointer cannot go through the helper, which takes a std::string, so the ownership is
  // written out here.
  EXPECT_EQ(json::parse(std::unique_ptr<char, void (*)(char*)>(korvald_compute(nullptr), korvald_free).get()),
            json::parse(R"j({"error":{"kind":"loan","option":null,"message":"no loan (NULL)"}})j"));
}

// The same figures from many threads at once as from one.
TEST(KorvaldCompute, ComputesFromManyThreadsAtOnce) {
  // Computed on this thread before any other starts, to serve as the reference; the threads only
  // read it.
  std::vector<std::string> expected;
  for (const json& loan : kLoans) expected.push_back(computed(loan));
  // Eight threads, six rounds and nine loans make 432 computations.
  constexpr int kThreads = 8, kRounds = 6;
  // Each thread counts in an element of its own, so no lock is needed.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes t while the threads run.
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        for (std::size_t k = 0; k < kLoans.size(); ++k) {
          // Each thread starts at another loan, so different loans are in work at the same time:
          // thread 3 begins with kLoans[3] and wraps round after the last one. Data shared between
          // computations would then show as a wrong answer.
          const std::size_t i = (k + static_cast<std::size_t>(t)) % kLoans.size();
          if (computed(kLoans[i]) != expected[i]) ++wrong[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  // The counters may be read only after the joins; until then the threads still write them.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

// A loan saved by the worksheet: its terms read back are a loan that computes as the file does.
TEST(KorvaldReadLoanFile, GivesTermsThatComputeAsTheFile) {
  const services::testing::TempDir dir;
  for (std::size_t k : {0u, 2u, 3u, 4u, 6u}) {
    const json& loan = kLoans[k];
    kvcalc::OptionValues values;
    for (const auto& [name, value] : loan.items()) {
      std::vector<std::string>& into = values[name];
      // A flag is held as a name with one empty value. The loop below then gets an empty array for
      // it and adds nothing more.
      if (value.is_boolean()) into.emplace_back();
      for (const json& v : value.is_array() ? value : value.is_boolean() ? json::array() : json::array({value}))
        into.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    }
    const auto input = kvcalc::parseLoanInput(values, kvcalc::LoanFileNames::AnyPath);
    ASSERT_TRUE(input.ok()) << input.error().line();
    auto sheet = kvcalc::buildLoanSheet(input.value(), "");
    ASSERT_TRUE(sheet.ok()) << sheet.error().line();
    // The index is part of the name, so the loans share one folder without overwriting each other.
    const auto path = dir.path() / ("LOAN" + std::to_string(k) + ".KV$");
    ASSERT_TRUE(
        worksheet::saveLoanFile(path, worksheet::loanFileOf(kvcalc::loanWorksheet(sheet.value()->terms(), ""))));

    const json terms = json::parse(call(korvald_read_loan_file, path.string()));
    ASSERT_FALSE(terms.contains("error")) << terms.dump();
    // The same loan is computed twice, once from the terms read out of the file and once by naming
    // the file, to show that the reading loses nothing.
    json fromTerms = json::parse(computed(terms));
    json fromFile = json::parse(computed({{"loan", path.string()}}));
    for (const char* part : {"results", "stream", "rateSteps", "schedule"}) {
      // value() gives null for a part the output lacks, so a part missing from both sides counts
      // as equal and one missing from a single side does not.
      EXPECT_EQ(fromTerms.value(part, json()), fromFile.value(part, json())) << k << " " << part;
    }
    // The two results above both come from the file, so a term lost in saving could go unseen
    // there; comparing with the loan as it was first given closes that gap.
    EXPECT_EQ(fromTerms["schedule"], json::parse(computed(loan))["schedule"]) << k;
  }
  // For a file that cannot be opened the error's option is the path, not an option name, and the
  // message carries the system's reason.
  const json missing = json::parse(call(korvald_read_loan_file, (dir.path() / "NONE.KV$").string()));
  EXPECT_EQ(missing["error"]["kind"], "loan");
  EXPECT_EQ(missing["error"]["option"], (dir.path() / "NONE.KV$").string());
  EXPECT_EQ(missing["error"]["message"], "cannot be read (No such file or directory)");
}

// A dated loan file (version 2.00): its terms carry the dates and the charge, and compute as the file does.
TEST(KorvaldReadLoanFile, KeepsTheDatesAndTheChargeOfAVersionTwoFile) {
  const services::testing::TempDir dir;
  kvcalc::OptionValues values{{"amount", {"100000"}},
                              {"rate", {"10.5"}},
                              {"term", {"360"}},
                              {"loan-date", {"010127"}},
                              {"first-payment", {"031527"}},
                              {"prepaid-finance-charge", {"2000"}}};
  const auto input = kvcalc::parseLoanInput(values, kvcalc::LoanFileNames::AnyPath);
  ASSERT_TRUE(input.ok()) << input.error().line();
  auto sheet = kvcalc::buildLoanSheet(input.value(), "");
  ASSERT_TRUE(sheet.ok()) << sheet.error().line();
  const auto path = dir.path() / "DATED.KV$";
  ASSERT_TRUE(worksheet::saveLoanFile(path, worksheet::loanFileOf(kvcalc::loanWorksheet(sheet.value()->terms(), ""))));
  const json terms = json::parse(call(korvald_read_loan_file, path.string()));
  // Dates come back as six digits in the order month, day, year, as they were given. value() with
  // an empty default makes a missing name fail the comparison instead of throwing.
  EXPECT_EQ(terms.value("loan-date", ""), "010127");
  EXPECT_EQ(terms.value("first-payment", ""), "031527");
  // Given as 2000, the charge returns with its cents, so the terms are equal in value but not
  // always in spelling.
  EXPECT_EQ(terms.value("prepaid-finance-charge", ""), "2000.00");
  const json fromTerms = json::parse(computed(terms));
  EXPECT_EQ(fromTerms["disclosure"], json::parse(computed({{"loan", path.string()}}))["disclosure"]);
  // The first of 360 monthly payments falls on 15 March 2027, and the last is 359 months later, 29
  // years and 11 months: 15 February 2057.
  EXPECT_EQ(fromTerms["disclosure"]["payoffDate"], "2057-02-15");
}

// A file's extra payments come back in --extra's forms and compute as the file does.
TEST(KorvaldReadLoanFile, GivesTheExtraPaymentsOfTheFile) {
  const services::testing::TempDir dir;
  // The worksheet is filled field by field instead of through the loan options, so the test
  // decides exactly which numbers the file holds.
  auto sheet = std::make_unique<worksheet::Worksheet>();
  namespace e = worksheet::screens::kva001;
  namespace p = worksheet::screens::kva001p;
  sheet->entry.setUnits(e::kTerm, 360);
  sheet->entry.setUnits(e::kRate, 10500);
  sheet->entry.setUnits(e::kAmount, 10000000);
  for (int k = 1; k <= worksheet::box::kCount; ++k) sheet->entry.setField(e::boxField(k), " ");
  for (int r = 1; r <= worksheet::screens::kva001a::kRows; ++r)
    sheet->variableTerms.setField(worksheet::screens::kva001a::basisField(r), r == 1 ? "O" : " ");
  // Amount in cents, first payment, last payment and interval. A last of 0 means no end, giving
  // 200.00@13-. First and last both 60 give 10000.00@60. An interval of 12 is written out, as in
  // 500.00@12-48/12, and an interval of 1 is left off, as in 100.00@2-30.
  const int rows[][4] = {{20000, 13, 0, 1}, {1000000, 60, 60, 0}, {50000, 12, 48, 12}, {10000, 2, 30, 1}};
  // The screen's rows count from 1 and the array's from 0, hence the r - 1.
  for (int r = 1; r <= 4; ++r) {
    sheet->extraPayments.setUnits(p::amountField(r), rows[r - 1][0]);
    sheet->extraPayments.setUnits(p::firstField(r), rows[r - 1][1]);
    sheet->extraPayments.setUnits(p::lastField(r), rows[r - 1][2]);
    sheet->extraPayments.setUnits(p::everyField(r), rows[r - 1][3]);
  }
  const auto path = dir.path() / "EXTRAS.KV$";
  // The stream is a temporary that is closed at the end of this statement, so the file is complete
  // before it is read. Binary mode keeps the bytes as they are.
  std::ofstream(path, std::ios::binary) << worksheet::loanFileBytes(worksheet::loanFileOf(*sheet));
  const json terms = json::parse(call(korvald_read_loan_file, path.string()));
  ASSERT_FALSE(terms.contains("error")) << terms.dump();
  // The parentheses keep the macro from taking the commas inside the braces as further arguments.
  EXPECT_EQ(terms["extra"], (json{"200.00@13-", "10000.00@60", "500.00@12-48/12", "100.00@2-30"}));
  const json fromTerms = json::parse(computed(terms));
  const json fromFile = json::parse(computed({{"loan", path.string()}}));
  EXPECT_EQ(fromTerms["results"], fromFile["results"]);
  EXPECT_EQ(fromTerms["withoutExtra"], fromFile["withoutExtra"]);
  EXPECT_TRUE(fromFile.contains("withoutExtra"));
}

TEST(KorvaldReadLoanFile, GivesThePremiumAndTheEqualTermsKvcalcSaved) {
  const services::testing::TempDir dir;
  // Here kvcalc itself writes the file, so the library must read what the program saves and not
  // only what this test builds.
  const auto premium = runKvcalc({"--amount", "80000", "--rate", "11", "--term", "360", "--type", "equal",
                                  "--qualifying-rate", "9", "--payment-change", "25", "--insurance", "L",
                                  "--insurance-rate", "0.5:120", "--save-loan", (dir.path() / "P.KV$").string()});
  ASSERT_EQ(premium.status, 0) << premium.err;
  const json terms = json::parse(call(korvald_read_loan_file, (dir.path() / "P.KV$").string()));
  EXPECT_EQ(terms["insurance"], "L");
  // A list even with one entry, as the option may be repeated. The rate returns with four
  // decimals, so 0.5:120 becomes 0.5000:120.
  EXPECT_EQ(terms["insurance-rate"], json{"0.5000:120"});
  EXPECT_EQ(terms["qualifying-rate"], "9.000");
  // Comes back as a JSON integer, whereas the qualifying rate is a string: a rate with decimals
  // would be refused as a JSON number.
  EXPECT_EQ(terms["payment-change"], 25);
  EXPECT_EQ(json::parse(computed(terms))["results"],
            json::parse(computed({{"loan", (dir.path() / "P.KV$").string()}}))["results"]);
}

// A copy of the library in a folder of its own: the engine comes from KORVALD_MODULE_PATH or beside it, and
// without either the call says so instead of failing.
TEST(KorvaldModules, AreFoundBesideTheLibraryOrThroughTheSetting) {
  const services::testing::TempDir dir;
  // Copied alone, so no engine lies beside it and the first call below has nowhere to find one.
  std::filesystem::copy_file(std::string(KV_BIN_DIR) + "/libkorvald.so", dir.path() / "libkorvald.so");
  // RTLD_LOCAL keeps the copy's names out of the program's own. The functions are fetched through
  // this handle, so they are the copy's and not those this test is linked with.
  void* lib = dlopen((dir.path() / "libkorvald.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  const auto compute = reinterpret_cast<char* (*)(const char*)>(dlsym(lib, "korvald_compute"));
  // Text from the copy goes back to the copy's own release function, since each loaded library may
  // hold its own state.
  const auto release = reinterpret_cast<void (*)(char*)>(dlsym(lib, "korvald_free"));
  const auto inThread = [&](const char* modulePath) {
    std::string out;
    // A new thread for each setting, because a thread that has already tried its load would not
    // look at the variable again. The environment belongs to the whole process, and the immediate
    // join means only one such thread changes it at a time.
    std::thread([&] {
      // each thread loads the engine once, on its first loan
      if (modulePath != nullptr) setenv("KORVALD_MODULE_PATH", modulePath, 1);
      else unsetenv("KORVALD_MODULE_PATH");
      char* text = compute(kLoans[0].dump().c_str());
      out = text;
      release(text);
    }).join();
    return json::parse(out);
  };
  // Run first with the variable removed: the failure must arrive as an error object of kind
  // "engine" that names the module it looked for.
  const json none = inThread(nullptr);
  EXPECT_EQ(none["error"]["kind"], "engine") << none.dump();
  EXPECT_NE(none["error"]["message"].get<std::string>().find("KORVALD1"), std::string::npos) << none.dump();
  // The usual monthly payment on 100000 at 10.5% over 360 months, which shows that the engine
  // really was loaded and used.
  EXPECT_EQ(inThread(KV_BIN_DIR)["results"]["payment"], "914.74");
  // The two function pointers are dead after this; every text they returned was copied and
  // released inside its thread.
  dlclose(lib);
  // Left set for the tests that run later in this process, whose new threads each load an engine
  // again.
  setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
}

TEST(KorvaldVersion, IsTheWorksheetsVersion) { EXPECT_STREQ(korvald_version(), "1.00"); }

// --- the columnar call ---------------------------------------------------------------------------------------

// Text columns of the same loans, each cell as the batch file's.
struct TextColumns {
  // Holds a table of loans in the shape the columnar call wants and owns everything that call
  // points to. The columns point into names and pointers, and pointers into cells, so the object
  // must outlive the call and must not be copied: a copy's pointers would still lead into the
  // first one.
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> cells;  // one a column, one a loan
  std::vector<std::vector<const char*>> pointers;
  std::vector<korvald_column> columns;

  explicit TextColumns(const std::vector<json>& loans) {
    for (const json& loan : loans)
      for (const auto& [name, value] : loan.items())
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // All the text is put in place in this pass, before any address is taken.
    for (const std::string& name : names) {
      // The reference stays good because cells grows again only on the next turn of the loop.
      std::vector<std::string>& column = cells.emplace_back();
      for (const json& loan : loans) {
        // A loan without this option keeps an empty string, which the call reads as not given.
        std::string cell;
        if (loan.contains(name))
          for (const json& item : loan[name].is_array() ? loan[name] : json::array({loan[name]}))
            cell += (cell.empty() ? "" : ";") + (item.is_boolean()  ? std::string("yes")
                                                 : item.is_string() ? item.get<std::string>()
                                                                    : item.dump());
        column.push_back(cell);
      }
    }
    // A second pass, because growing a vector moves its strings and a short string carries its
    // letters inside itself: a pointer taken during the first pass could be left dangling.
    for (std::size_t c = 0; c < names.size(); ++c) {
      std::vector<const char*>& p = pointers.emplace_back();
      for (const std::string& cell : cells[c]) p.push_back(cell.c_str());
      // p.data() stays valid while pointers grows, since moving an inner vector keeps its buffer.
      // The two null members are the numbers and the marks for missing values, which a text column
      // does not use.
      columns.push_back(korvald_column{names[c].c_str(), KORVALD_TEXT, p.data(), nullptr, nullptr});
    }
  }
};

struct ColumnResults {
  // One entry a loan in every array, the size the call expects. The error codes start at -1 so
  // that a loan the call never filled in does not pass for a computed one.
  explicit ColumnResults(std::size_t n)
      : payment(n), totalInterest(n), totalPaid(n), totalOfPayments(n), finalPeriod(n), rate(n), oddDays(n),
        interestSaved(n), rateAsked(n), hasInterestSaved(n), error(n, -1), message(n) {}
  ~ColumnResults() {
    // The messages belong to the caller. Computed loans leave a null here, which is passed on as
    // well. A copy of this object would release the same texts a second time, so it must stay the
    // only one.
    for (char* m : message) korvald_free(m);
  }
  // Lends the arrays to the call. The members are set by position and must follow the order of
  // korvald_column_results; the pointers hold only while this object lives and its vectors keep
  // their size.
  korvald_column_results view() {
    return {payment.data(), totalInterest.data(), totalPaid.data(),     totalOfPayments.data(), finalPeriod.data(),
            rate.data(),    oddDays.data(),       interestSaved.data(), rateAsked.data(),       hasInterestSaved.data(),
            error.data(),   message.data()};
  }
  // A computed loan has no message; it reads as an empty string so that it can be compared and
  // printed.
  std::string messageOf(std::size_t k) const { return message[k] == nullptr ? "" : message[k]; }
  std::vector<long long> payment, totalInterest, totalPaid, totalOfPayments, finalPeriod, rate, oddDays, interestSaved;
  std::vector<unsigned char> rateAsked, hasInterestSaved;
  std::vector<int> error;
  std::vector<char*> message;
};

// Turns cents into the text the batch output prints, so both sides are compared as the reader
// would see them.
std::string money(long long cents) { return kvcalc::formatMoney(cents); }

TEST(KorvaldComputeColumns, GivesTheBatchLinesFiguresInCents) {
  std::vector<json> loans = kLoans;
  loans.push_back({{"amount", "1000"}, {"rate", "0"}, {"term", 12}});  // refused by the rate
  const auto run = runKvcalc({"--batch", "-", "--format", "json"}, {.input = batchFileOf(loans)});
  // The refused loan makes kvcalc end with 2, but the output still has a line for every loan,
  // which is why the status is not expected to be 0.
  ASSERT_EQ(run.status, 2) << run.err;
  const json lines = json::parse(run.out);
  TextColumns in(loans);
  ColumnResults out(loans.size());
  korvald_column_results view = out.view();
  ASSERT_EQ(korvald_compute_columns(in.columns.data(), static_cast<int>(in.columns.size()),
                                    static_cast<long long>(loans.size()), &view),
            0);
  for (std::size_t k = 0; k < loans.size(); ++k) {
    const json& line = lines[k];
    if (line.contains("error")) {
      // A refused loan carries the batch line's own error text, and its payment is zero.
      EXPECT_EQ(out.error[k], KORVALD_LOAN_REFUSED) << k;
      EXPECT_EQ(out.messageOf(k), line["error"]) << k;
      EXPECT_EQ(out.payment[k], 0) << k;
      continue;
    }
    EXPECT_EQ(out.error[k], KORVALD_COMPUTED) << k << " " << out.messageOf(k);
    EXPECT_EQ(out.message[k], nullptr) << k;
    EXPECT_EQ(money(out.payment[k]), line["payment"]) << k;
    EXPECT_EQ(money(out.totalInterest[k]), line["totalInterest"]) << k;
    EXPECT_EQ(money(out.totalPaid[k]), line["totalPaid"]) << k;
    EXPECT_EQ(money(out.totalOfPayments[k]), line["totalOfPayments"]) << k;
    EXPECT_EQ(out.finalPeriod[k], line["finalPeriod"]) << k;
    // The flag must agree with the batch line in both directions, so a rate nobody asked for fails
    // as surely as a missing one. The rate itself is compared only where the line has it.
    EXPECT_EQ(out.rateAsked[k] == 1, line.contains("annualPercentageRate")) << k;
    if (line.contains("annualPercentageRate")) {
      EXPECT_EQ(kvcalc::formatRate(out.rate[k]), line["annualPercentageRate"]) << k;
      EXPECT_EQ(out.oddDays[k], line["oddDays"]) << k;
    }
    EXPECT_EQ(out.hasInterestSaved[k] == 1, line.contains("interestSaved")) << k;
    if (line.contains("interestSaved")) {
      EXPECT_EQ(money(out.interestSaved[k]), line["interestSaved"]) << k;
    }
  }
}

// Whole numbers and cents as numbers, a missing value as none: the same loan as its text.
TEST(KorvaldComputeColumns, TakesNumbersAndMissingValues) {
  const long long amounts[] = {10000000, 10000000, 5000000};  // cents
  const long long terms[] = {360, 180, 0};
  // A 1 marks the value as missing. The third loan therefore has no term at all, and the 0 that
  // stands in its place is not read.
  const unsigned char noTerm[] = {0, 0, 1};
  const char* rates[] = {"10.5", "9", "8"};
  // Three ways to fill a flag: yes, a null pointer and an empty string; the last two both mean not
  // given.
  const char* aprs[] = {"yes", nullptr, ""};
  // An option's name may stand with or without its dashes, as "--term" beside "amount" shows.
  const korvald_column columns[] = {{"amount", KORVALD_CENTS, nullptr, amounts, nullptr},
                                    {"--term", KORVALD_INTEGER, nullptr, terms, noTerm},
                                    {"rate", KORVALD_TEXT, rates, nullptr, nullptr},
                                    {"apr", KORVALD_TEXT, aprs, nullptr, nullptr}};
  ColumnResults out(3);
  korvald_column_results view = out.view();
  ASSERT_EQ(korvald_compute_columns(columns, 4, 3, &view), 0);
  // The same loan in JSON, where the 10000000 cents of the column are written as 100000.00.
  const json first = json::parse(call(korvald_compute_summary, R"({"amount":"100000.00","term":360,"rate":"10.5",
                                                                  "apr":true})"));
  EXPECT_EQ(money(out.payment[0]), first["payment"]);
  EXPECT_EQ(kvcalc::formatRate(out.rate[0]), first["annualPercentageRate"]);
  const json second = json::parse(call(korvald_compute_summary, R"({"amount":"100000","term":180,"rate":"9"})"));
  EXPECT_EQ(money(out.totalPaid[1]), second["totalPaid"]);
  EXPECT_EQ(out.rateAsked[1], 0);
  EXPECT_EQ(out.error[2], KORVALD_LOAN_REFUSED) << "no term";
  // The refusal must name the missing option, not complain about the unused 0.
  EXPECT_NE(out.messageOf(2).find("--term"), std::string::npos) << out.messageOf(2);
}

TEST(KorvaldComputeColumns, RefusesEveryLoanOfAColumnItCannotRead) {
  const char* cells[] = {"1000", "2000"};
  const long long numbers[] = {12, 12};
  // The faulty column of one case, always put second behind a good amount column; this is why the
  // nameless one is reported as column 2, counted from 1.
  struct Case {
    const char* id;
    korvald_column column;
    std::string message;
  };
  const Case cases[] = {
      {"no term", {"colour", KORVALD_TEXT, cells, nullptr, nullptr}, "'colour' is not a loan option name"},
      {"no name", {nullptr, KORVALD_TEXT, cells, nullptr, nullptr}, "column 2 has no name"},
      {"no text", {"term", KORVALD_TEXT, nullptr, numbers, nullptr}, "the column 'term' has no values of its kind"},
      {"no kind", {"term", 7, cells, numbers, nullptr}, "the column 'term' has no values of its kind"},
      {"twice", {"--amount", KORVALD_TEXT, cells, nullptr, nullptr}, "the column 'amount' is named twice"},
  };
  for (const Case& c : cases) {
    const korvald_column columns[] = {{"amount", KORVALD_TEXT, cells, nullptr, nullptr}, c.column};
    ColumnResults out(2);
    korvald_column_results view = out.view();
    // A column that cannot be read does not fail the call: it returns 0, and the refusal is
    // written against each loan.
    ASSERT_EQ(korvald_compute_columns(columns, 2, 2, &view), 0) << c.id;
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(out.error[k], KORVALD_COLUMN_REFUSED) << c.id;
      EXPECT_EQ(out.messageOf(k), c.message) << c.id;
    }
  }
  korvald_column_results none{};
  // -1 is for calls that cannot be carried out at all: a column count without columns, a negative
  // number of loans, or nowhere to put the results. No loan is answered in these cases.
  EXPECT_EQ(korvald_compute_columns(nullptr, 1, 1, &none), -1);
  EXPECT_EQ(korvald_compute_columns(nullptr, 0, -1, &none), -1);
  EXPECT_EQ(korvald_compute_columns(nullptr, 0, 1, nullptr), -1);
  EXPECT_EQ(korvald_compute_columns(nullptr, 0, 0, &none), 0) << "no loans, nothing to fill";
}

TEST(KorvaldComputeColumns, ComputesFromManyThreadsAtOnce) {
  // One input table is shared by all the threads, which only read it; the results are separate for
  // each call.
  TextColumns in(kLoans);
  ColumnResults expected(kLoans.size());
  korvald_column_results view = expected.view();
  ASSERT_EQ(korvald_compute_columns(in.columns.data(), static_cast<int>(in.columns.size()),
                                    static_cast<long long>(kLoans.size()), &view),
            0);
  std::vector<std::thread> threads;
  std::vector<int> same(8, 0);
  for (std::size_t t = 0; t < same.size(); ++t)
    threads.emplace_back([&, t] {
      // Twenty rounds of nine loans on eight threads make 1440 computations.
      for (int round = 0; round < 20; ++round) {
        ColumnResults out(kLoans.size());
        korvald_column_results v = out.view();
        korvald_compute_columns(in.columns.data(), static_cast<int>(in.columns.size()),
                                static_cast<long long>(kLoans.size()), &v);
        // Adds 1 when the whole round matches the reference and 0 otherwise, so a faultless thread
        // ends at 20.
        same[t] += out.payment == expected.payment && out.totalPaid == expected.totalPaid &&
                   out.rate == expected.rate && out.error == expected.error;
      }
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < same.size(); ++t) EXPECT_EQ(same[t], 20) << "thread " << t;
}

}  // namespace
}  // namespace kv::api::testing

namespace kv::api::testing {
namespace {

json cashflows(const std::string& request) { return json::parse(call(korvald_cashflows, request)); }

// The pool's columns are the sums of the loans' rows, a refused scenario and a refused loan named in their places.
TEST(KorvaldCashflows, PoolIsTheSumOfTheLoanLevelsRows) {
  // The middle loan's zero rate is refused, so the pool is made of the first and the third. The
  // third has an extra payment from the first period on, so the two loans run down differently.
  const json loans = {{{"amount", "100000"}, {"rate", "7.5"}, {"term", 360}},
                      {{"amount", "1000"}, {"rate", "0"}, {"term", 36}},
                      {{"amount", "50000"}, {"rate", "9"}, {"term", 180}, {"extra", {"100@1-"}}}};
  const json scenarios = {{{"psa", "150"}, {"cdr", {"1", 2}}, {"severity", "35"}, {"lag", 6}, {"fee", "0.25"}},
                          {{"cpr", 6.5}}};
  const json pool = cashflows(json{{"loans", loans}, {"scenarios", scenarios}}.dump());
  // The same request with a row for each loan and period, in place of the pool's one row a period.
  const json each = cashflows(json{{"loans", loans}, {"scenarios", scenarios}, {"level", "loan"}}.dump());
  // The index is the loan's place in the request, counted from 0, so refused loans do not shift
  // the others.
  EXPECT_EQ(pool["loanErrors"], json::parse(R"([{"index":1,"error":{"kind":"loan","option":"--rate",
                                                 "message":"must not be zero"}}])"));
  EXPECT_EQ(pool["scenarios"][1]["error"]["term"], "cpr");  // a JSON number is no exact percent
  const json& p = pool["scenarios"][0];
  // In cents: 100000.00 and 50000.00, without the refused loan's 1000.00.
  EXPECT_EQ(p["startBalance"], 15000000);
  EXPECT_EQ(p["loans"], 2);
  const json& c = each["scenarios"][0]["columns"];
  // Keyed by column name and period, so the rows of different loans in one period add up in one
  // place.
  std::map<std::pair<std::string, long long>, long long> sums;
  for (std::size_t r = 0; r < c["period"].size(); ++r)
    for (const auto& [name, column] : c.items())
      if (name != "period" && name != "loan")
        sums[{name, c["period"][r].get<long long>()}] += column[r].get<long long>();
  // Row r of the pool is period r + 1. Looking up a pair the loans never had creates a 0, so a
  // pool row beyond the loans' last period would have to be 0 to pass.
  for (const auto& [name, column] : p["columns"].items())
    for (std::size_t r = 0; name != "period" && r < column.size(); ++r)
      ASSERT_EQ(column[r].get<long long>(), (sums[{name, static_cast<long long>(r + 1)}])) << name << " " << r;
  // the pool's figures read back from its columns
  const json summary =
      json::parse(call(korvald_cashflow_summary, json{{"columns", p["columns"]}, {"price", "99"}}.dump()));
  // The summary takes the columns just as the pool gave them and must find the starting 15000000
  // cents again, now written as an amount.
  EXPECT_EQ(summary["startBalance"], "150000.00");
  EXPECT_TRUE(summary["yield"].contains("bondEquivalent")) << summary;
}

// The columnar call gives the JSON call's rows, as int64 arrays, at both levels; a refused loan (a rate of 0, a
// bi-weekly loan) and a refused scenario are named in their places and the rest projected.
TEST(KorvaldCashflowColumns, GivesTheJsonCallsRows) {
  const char* amounts[] = {"100000", "1000", "50000", "80000"};
  const char* rates[] = {"7.5", "0", "9", "6"};
  const long long terms[] = {360, 36, 180, 240};
  // A null means no type is given, so the first two loans are plain ones.
  const char* types[] = {nullptr, nullptr, "gem", "biweekly"};
  const korvald_column columns[] = {{"amount", KORVALD_TEXT, amounts, nullptr, nullptr},
                                    {"rate", KORVALD_TEXT, rates, nullptr, nullptr},
                                    {"term", KORVALD_INTEGER, nullptr, terms, nullptr},
                                    {"type", KORVALD_TEXT, types, nullptr, nullptr}};
  // The second scenario is the refused one; the other two use a single speed and a list of three,
  // so both forms are covered.
  const json scenarios = {{{"psa", "150"}, {"cdr", {"1", 2}}, {"severity", "35"}, {"lag", 6}, {"fee", "0.25"}},
                          {{"cpr", "101"}},
                          {{"cpr", {"3", "6", "9"}}}};
  const json loans = {{{"amount", "100000"}, {"rate", "7.5"}, {"term", 360}},
                      {{"amount", "1000"}, {"rate", "0"}, {"term", 36}},
                      {{"amount", "50000"}, {"rate", "9"}, {"term", 180}, {"type", "gem"}},
                      {{"amount", "80000"}, {"rate", "6"}, {"term", 240}, {"type", "biweekly"}}};
  // 0 asks for the pool's rows and 1 for each loan's, against the JSON call at the matching level.
  for (const int perLoan : {0, 1}) {
    const json expected =
        cashflows(json{{"loans", loans}, {"scenarios", scenarios}, {"level", perLoan ? "loan" : "pool"}}.dump());
    // Starts out all null and zero. The three entries stand for the three scenarios, in their
    // order.
    std::array<korvald_cashflow_rows, 3> rows{};
    int error[4] = {};
    char* message[4] = {};
    ASSERT_EQ(
        korvald_cashflow_columns(columns, 4, 4, scenarios.dump().c_str(), perLoan, rows.data(), 3, error, message), 0);
    EXPECT_EQ(error[0], KORVALD_COMPUTED);
    EXPECT_EQ(error[1], KORVALD_LOAN_REFUSED);
    EXPECT_STREQ(message[1], "--rate: must not be zero");
    EXPECT_EQ(error[2], KORVALD_COMPUTED);
    EXPECT_EQ(error[3], KORVALD_LOAN_REFUSED);
    EXPECT_STREQ(message[3], "--type: cash flows are projected for monthly loans, not bi-weekly ones");
    // The messages are released by the caller, separately from the rows; the null ones of the
    // computed loans are passed too.
    for (char* m : message) korvald_free(m);
    EXPECT_STREQ(rows[1].error_term, "cpr");
    EXPECT_EQ(rows[1].row_count, 0);
    // Scenario 1 has no rows to compare, so only the first and the last are walked through.
    for (const std::size_t s : {0u, 2u}) {
      const json& e = expected["scenarios"][s];
      const json& c = e["columns"];
      EXPECT_EQ(rows[s].error_term, nullptr);
      EXPECT_EQ(rows[s].start_balance, e["startBalance"].get<long long>());
      EXPECT_EQ(rows[s].loans, 2);
      ASSERT_EQ(rows[s].row_count, static_cast<long long>(c["period"].size()));
      // Only the loan level says which loan a row belongs to; in a pool the array stays null.
      EXPECT_EQ(rows[s].loan == nullptr, perLoan == 0);
      // Pairs each JSON column with its C array, so one loop can compare them all.
      const std::pair<const char*, long long*> arrays[] = {{"period", rows[s].period},
                                                           {"scheduledPayment", rows[s].scheduled_payment},
                                                           {"scheduledPrincipal", rows[s].scheduled_principal},
                                                           {"interest", rows[s].interest},
                                                           {"prepaid", rows[s].prepaid},
                                                           {"defaulted", rows[s].defaulted},
                                                           {"loss", rows[s].loss},
                                                           {"recovery", rows[s].recovery},
                                                           {"fee", rows[s].fee},
                                                           {"balance", rows[s].balance},
                                                           {"cashFlow", rows[s].cash_flow},
                                                           {"loan", rows[s].loan}};
      for (const auto& [name, array] : arrays) {
        if (array == nullptr) continue;
        for (long long r = 0; r < rows[s].row_count; ++r)
          ASSERT_EQ(array[r], c[name][static_cast<std::size_t>(r)].get<long long>()) << name << " " << r;
      }
    }
    // The refused scenario is released like the others, as it holds an error text although it has
    // no rows.
    for (korvald_cashflow_rows& r : rows) korvald_free_cashflow_rows(&r);
    // Releasing also clears the pointers, so a stale one is not left behind.
    EXPECT_EQ(rows[0].period, nullptr);
  }
}

TEST(KorvaldCashflowColumns, RefusesACallThatIsNone) {
  const char* amounts[] = {"100000"};
  const korvald_column columns[] = {{"amount", KORVALD_TEXT, amounts, nullptr, nullptr}};
  korvald_cashflow_rows rows[2] = {};
  EXPECT_EQ(korvald_cashflow_columns(nullptr, 1, 1, "[{}]", 0, rows, 1, nullptr, nullptr), -1);
  EXPECT_EQ(korvald_cashflow_columns(columns, 1, -1, "[{}]", 0, rows, 1, nullptr, nullptr), -1);
  EXPECT_EQ(korvald_cashflow_columns(columns, 1, 1, nullptr, 0, rows, 1, nullptr, nullptr), -1);
  EXPECT_EQ(korvald_cashflow_columns(columns, 1, 1, "[{}]", 0, nullptr, 1, nullptr, nullptr), -1);
  EXPECT_EQ(korvald_cashflow_columns(columns, 1, 1, "{}", 0, rows, 1, nullptr, nullptr), -1) << "no array";
  // The request has one scenario and the caller offers two places: the counts must agree exactly,
  // and spare room is refused as well.
  EXPECT_EQ(korvald_cashflow_columns(columns, 1, 1, "[{}]", 0, rows, 2, nullptr, nullptr), -1) << "one of two";
  // a column of no term refuses every loan, and the scenarios have no rows
  const korvald_column unknown[] = {{"amount", KORVALD_TEXT, amounts, nullptr, nullptr},
                                    {"colour", KORVALD_TEXT, amounts, nullptr, nullptr}};
  int error = 0;
  char* message = nullptr;
  // Returns 0 because the call itself is sound; it is the loan that is refused, through its error
  // code and message.
  ASSERT_EQ(korvald_cashflow_columns(unknown, 2, 1, "[{}]", 1, rows, 1, &error, &message), 0);
  EXPECT_EQ(error, KORVALD_COLUMN_REFUSED);
  EXPECT_STREQ(message, "'colour' is not a loan option name");
  // With no loan left the scenario still succeeds, as one of no rows and no loans.
  EXPECT_EQ(rows[0].row_count, 0);
  EXPECT_EQ(rows[0].loans, 0);
  korvald_free(message);
  korvald_free_cashflow_rows(&rows[0]);
}

TEST(KorvaldCashflows, RefusesARequestThatIsNone) {
  // Each request has a single fault, so the message shows which check caught it: the request's own
  // shape, its scenarios, its loans, its level or a name it does not know.
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "the request is not a JSON object"},
      {R"({"loans": []})", "must be an array of at least one scenario"},
      {R"({"loans": {}, "scenarios": [{}]})", "must be an array of loans"},
      {R"({"loans": [], "scenarios": [{}], "level": "group"})", "must be pool or loan"},
      {R"({"loans": [], "scenarios": [{}], "price": "99"})", "is not loans, scenarios or level"},
  };
  for (const auto& [request, message] : cases) {
    const json j = cashflows(request);
    // The kind is "request" here, which sets a fault in the request itself apart from the "loan"
    // kind of a refused loan.
    EXPECT_EQ(j["error"]["kind"], "request") << request;
    EXPECT_EQ(j["error"]["message"], message) << request;
  }
  EXPECT_EQ(
      json::parse(
          std::unique_ptr<char, void (*)(char*)>(korvald_cashflows(nullptr), korvald_free).get())["error"]["message"],
      "no request (NULL)");
  // Only the period is given, so the error names the first column found missing.
  const json badColumns = json::parse(call(korvald_cashflow_summary, R"({"columns": {"period": [1]}})"));
  EXPECT_EQ(badColumns["error"]["option"], "scheduledPayment");
}

}  // namespace
}  // namespace kv::api::testing
