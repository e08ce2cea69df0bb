/*
 * Runs kvcalc on loan files given with --loan and checks that it computes what the same loan gives
 * as plain options, or refuses a bad file with one exact error line. LoanFile lays out a 483-byte
 * record in memory and writes it to a temporary folder; runKvcalc then runs on it, computed()
 * turns the JSON output into an object and expectSameLoan() compares the figures of two runs.
 * Other records come from the worksheet code or from kvcalc's own --save-loan, so the layout here
 * is checked against both. Tables of cases drive most checks, and kGood is the valid record the
 * damaged ones are copied from.
 */
#include "kvcalc_runner.hpp"
#include "loan_options.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "screens/kva001d.hpp"
#include "screens/kva001j.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>
#include <cstring>

namespace kv::kvcalc::testing {
namespace {

// A loan file as the worksheet saves it: 483 bytes, blanks where nothing is entered.
class LoanFile {
 public:
  // Starts from a valid but empty record: the digit fields must hold digits, not blanks, or the
  // file is refused. A test then overwrites just the fields it cares about. The order matters,
  // since the fill with blanks would wipe anything put before it.
  LoanFile() {
    bytes_.fill(' ');
    // The version is a little-endian number in hundredths: 100 is version 1.00. The cases further
    // down use C8 00 for 200, which is 2.00, and 2C 01 for 300, which is 3.00.
    const unsigned char version[4] = {100, 0, 0, 0};
    std::memcpy(bytes_.data(), version, 4);
    put(44, "00100");
    // Five fields side by side, 3 + 3 + 5 + 9 + 9 = 29 digits, which is 198 - 169. The payment is
    // the last of them and starts at 189.
    put(169, std::string(198 - 169, '0'));  // term, balloon, rate, amount, payment
    // The twelve leading blanks are the calculation-type boxes at 198 to 209, none ticked; the key
    // legend follows from 210.
    put(198, "            F5=FILE");
    // Twelve rows of twelve bytes, from 227 up to 371. A row is rate (5), rate term (3),
    // amortization (3) and basis (1), so a zero rate with a blank basis is an unused row.
    for (int k = 1; k <= 12; ++k) put(227 + 12 * (k - 1), k == 1 ? "00000000000O" : "00000000000 ");
    put(411, std::string(472 - 411, '0'));  // the index date up to the projected rate
  }
  // Overwrites bytes at an offset and returns the record, so calls can be chained. Nothing checks
  // the bounds: offset plus length must stay within 483. The length is that of the view, so a
  // value with NUL bytes must come as a std::string built with an explicit length; a plain literal
  // would stop at the first NUL.
  LoanFile& put(std::size_t offset, std::string_view s) {
    std::memcpy(bytes_.data() + offset, s.data(), s.size());
    return *this;
  }
  // The values are the raw digits of the record, at full width with leading zeros: a rate of
  // "07250" is 7.25 and an amount of "015000000" is 150,000.00. A shorter string would leave old
  // digits behind it, and a longer one would run into the next field.
  LoanFile& loan(std::string_view term, std::string_view balloon, std::string_view rate, std::string_view amount) {
    return put(169, term).put(172, balloon).put(175, rate).put(180, amount);
  }
  // Ticks box k, counted from 1: box 11 is the byte at 208. Ticks add up, so two calls make a
  // combination of types.
  LoanFile& box(int k) { return put(198 + static_cast<std::size_t>(k - 1), "X"); }
  // Replaces row k, counted from 1, so row 3 starts at 227 + 24 = 251. "08000012360O" is the same
  // as --step 8:12:360:O: 8.000 percent for 12 months, amortized over 360, basis O.
  LoanFile& step(int k, std::string_view row) { return put(227 + 12 * static_cast<std::size_t>(k - 1), row); }
  // Writes the first size bytes of the record, so a smaller size makes a file that is cut short,
  // and 0 makes an empty one. The folder must exist already.
  std::filesystem::path writeTo(const std::filesystem::path& dir, const char* name, std::size_t size = 483) const {
    const auto path = dir / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before kvcalc is started on it. Binary mode keeps the bytes and the length as they
    // are on every platform.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(size));
    return path;
  }

 private:
  std::array<unsigned char, 483> bytes_{};
};

// Runs kvcalc with JSON output in the given folder and returns the parsed result. A failed run is
// recorded here as a test failure with its error text, and an empty object comes back in place of
// parsing output that may not be JSON, so the caller can go on.
nlohmann::json computed(const std::vector<std::string>& args, const std::filesystem::path& dir = {}) {
  std::vector<std::string> a = args;
  a.insert(a.end(), {"--format", "json"});
  const ToolRun run = runKvcalc(a, RunOptions{.directory = dir});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

// Compares the computed parts only. The inputs are left out, as they name the loan file in one run
// and not in the other. A part absent from both sides becomes null on both and counts as equal, so
// two empty objects would pass; callers rely on computed() or on a check for "results" to catch
// that.
void expectSameLoan(const nlohmann::json& fromFile, const nlohmann::json& fromOptions) {
  for (const char* part : {"results", "stream", "schedule"}) {
    EXPECT_EQ(fromFile.value(part, nlohmann::json()), fromOptions.value(part, nlohmann::json())) << part;
  }
  EXPECT_EQ(fromFile.value("rateSteps", nlohmann::json()), fromOptions.value("rateSteps", nlohmann::json()));
}

// One loan told in two ways. The file with extra must compute the same as options with extra, so
// an option in extra that changes a term is left out of options: for rateChanged the file says
// 10.5, extra says 9, and options gives no rate at all.
struct FileCase {
  const char* id;
  LoanFile file;
  std::vector<std::string> extra;    // given with --loan as well
  std::vector<std::string> options;  // the same loan without the file
};

class KvcalcLoanFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(KvcalcLoanFile, ComputesAsTheSameLoanFromOptions) {
  const FileCase& c = GetParam();
  const services::testing::TempDir dir;
  std::vector<std::string> fileArgs{"--loan", c.file.writeTo(dir.path(), "LOAN1.KV$").string()};
  fileArgs.insert(fileArgs.end(), c.extra.begin(), c.extra.end());
  std::vector<std::string> optionArgs = c.options;
  optionArgs.insert(optionArgs.end(), c.extra.begin(), c.extra.end());
  const nlohmann::json fromFile = computed(fileArgs);
  const nlohmann::json fromOptions = computed(optionArgs);
  // Needed before the comparison, which would take two missing results as equal.
  ASSERT_TRUE(fromFile.contains("results") && fromOptions.contains("results")) << c.id;
  expectSameLoan(fromFile, fromOptions);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, KvcalcLoanFile,
    ::testing::Values(
        FileCase{"fixedWithBalloon", LoanFile().loan("360", "084", "07250", "015000000"), {},
                 {"--amount", "150000", "--rate", "7.25", "--term", "360", "--balloon", "84"}},
        // the box order: 11 is Step Rate; rows 2 and 3 as typed, the table ending at the first zero rate
        FileCase{"step",
                 LoanFile().loan("360", "000", "10000", "010000000").box(11).step(1, "08000012360O").step(2, "09000012360R").step(3, "10000336360R"),
                 {},
                 {"--amount", "100000", "--rate", "10", "--term", "360", "--type", "step", "--step", "8:12:360:O",
                  "--step", "9:12:360:R", "--step", "10:336:360:R"}},
        // box 7 adjustable; maximum and projected rates left zero take the worksheet's defaults
        FileCase{"adjustableDefaults",
                 LoanFile().loan("360", "000", "08000", "010000000").box(7).put(381, "ONE YEAR TREASURY")
                     .put(411, "010190").put(417, "05000").put(422, "02750").put(427, "02000")
                     .put(447, "012012012012").put(464, "125"),
                 {},
                 {"--amount", "100000", "--rate", "8", "--term", "360", "--type", "adjustable", "--index-used",
                  "ONE YEAR TREASURY", "--index-date", "010190", "--index", "5", "--margin", "2.75", "--rate-increase-cap",
                  "2", "--first-rate-change", "12", "--rate-change-frequency", "12", "--first-payment-change", "12",
                  "--payment-change-frequency", "12", "--max-balance", "125"}},
        // box 5 EQUAL: the file holds no EQUAL terms, they come as options
        FileCase{"equalTermsAsOptions", LoanFile().loan("360", "000", "10000", "010000000").box(5),
                 {"--qualifying-rate", "8", "--payment-change", "25"},
                 {"--amount", "100000", "--rate", "10", "--term", "360", "--type", "equal"}},
        FileCase{"withTheAnnualPercentageRate", LoanFile().loan("060", "000", "09000", "001000000"),
                 {"--apr", "--prepaid-finance-charge", "200", "--loan-date", "010190", "--first-payment", "031590"},
                 {"--amount", "10000", "--rate", "9", "--term", "60"}},
        FileCase{"enteredPayment", LoanFile().loan("360", "000", "10000", "010000000").put(189, "000090000"), {},
                 {"--amount", "100000", "--rate", "10", "--term", "360", "--payment", "900"}},
        // options given with the file change those of its terms; the rest stay the file's
        FileCase{"rateChanged", LoanFile().loan("360", "084", "10500", "010000000"), {"--rate", "9"},
                 {"--amount", "100000", "--term", "360", "--balloon", "84"}},
        FileCase{"amountAndBalloonChanged", LoanFile().loan("360", "084", "10500", "010000000"),
                 {"--amount", "50,000", "--balloon", "0"}, {"--rate", "10.5", "--term", "360"}},
        // the given rows replace all of the file's: its third row would pass the term
        FileCase{"stepRowsReplaced",
                 LoanFile().loan("360", "000", "10000", "010000000").box(11).step(1, "08000012360O").step(2, "09000012360R").step(3, "10000336360R"),
                 {"--step", "9:60:360:O", "--step", "10:300:360:R"},
                 {"--amount", "100000", "--rate", "10", "--term", "360", "--type", "step"}},
        FileCase{"typeReplaced",
                 LoanFile().loan("360", "000", "10500", "010000000").box(3).step(1, "08500012360O").step(2, "10500348360O"),
                 {"--type", "gem"}, {"--amount", "100000", "--rate", "10.5", "--term", "360"}},
        FileCase{"adjustableTermChanged",
                 LoanFile().loan("360", "000", "08000", "010000000").box(7).put(411, "010190").put(417, "05000")
                     .put(422, "02750").put(427, "02000").put(447, "012012012012").put(464, "125"),
                 {"--margin", "3", "--first-rate-change", "24"},
                 {"--amount", "100000", "--rate", "8", "--term", "360", "--type", "adjustable", "--index-date", "010190",
                  "--index", "5", "--rate-increase-cap", "2", "--rate-change-frequency", "12",
                  "--first-payment-change", "12", "--payment-change-frequency", "12", "--max-balance", "125"}}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

// Every term of the option table, in loans that use it: --save-loan, then --loan computes the same figures, and
// --loan then --save-loan copies every term. A term the table gains must be added here, or the test says so.
TEST(KvcalcLoanFile, EverySaveKeepsEveryTerm) {
  // clang-format off
  const std::vector<std::vector<std::string>> loans{
      {"--amount", "100000", "--rate", "10.5", "--term", "360", "--extra", "200@13-", "--extra", "10000@60",
       "--extra", "500@24-120/12", "--description", "EXTRAS", "--description", "SECOND LINE"},
      {"--amount", "10000", "--rate", "9", "--term", "60", "--loan-date", "010190", "--first-payment", "031590",
       "--prepaid-finance-charge", "200", "--extra", "100@6-"},
      {"--amount", "100000", "--rate", "10.5", "--term", "360", "--insurance", "L", "--insurance-rate", "0.5:120",
       "--insurance-rate", "0.25:240", "--balloon", "84"},
      {"--amount", "100000", "--rate", "10.5", "--term", "360", "--insurance", "none", "--payment", "950"},
      {"--amount", "100000", "--rate", "10.5", "--term", "360", "--insurance", "A", "--payment", "900",
       "--use-calculated"},
      {"--amount", "80000", "--rate", "11", "--term", "360", "--type", "equal", "--qualifying-rate", "9",
       "--payment-change", "25"},
      {"--amount", "100000", "--rate", "10", "--term", "360", "--type", "step", "--step", "8:12:360:O",
       "--step", "9:12:360:R", "--step", "10:336:360:R"},
      {"--amount", "100000", "--rate", "8", "--term", "360", "--type", "biweekly+adjustable", "--index", "5",
       "--margin", "2.75", "--rate-increase-cap", "2", "--max-rate", "13", "--rate-decrease-cap", "1",
       "--min-rate", "6", "--first-rate-change", "12", "--rate-change-frequency", "12",
       "--first-payment-change", "12", "--payment-change-frequency", "12", "--max-payment-change", "7.5",
       "--max-balance", "125", "--projected-rate", "10", "--index-used", "ONE YEAR T-BILL", "--index-date", "010190"},
      {"--amount", "90000", "--rate", "12", "--term", "360", "--type", "gpm3", "--apr"},
      {"--amount", "300000", "--rate", "4", "--term", "360", "--type", "adjustable", "--index", "3", "--margin",
       "2.25", "--caps", "5/2/5", "--fixed-months", "120", "--change-months", "6", "--floor", "3",
       "--rate-rounding", "up", "--interest-only-months", "120", "--index-at", "121:3.1", "--index-at", "127:4.2"},
      {"--amount", "225000", "--rate", "3", "--term", "360", "--property-value", "250000", "--insurance-end", "80",
       "--property-taxes", "3000", "--homeowners-insurance", "1200", "--association-dues", "600"},
  };
  // clang-format on
  // not terms of the loan: where it comes from, and what a run is asked to do with it
  const std::set<std::string> notKept{"loan", "use-calculated", "apr", "loan-estimate", "index-path"};
  // Option names used by the loans above, without their dashes, to match the names in the option
  // table. Values are passed over because none of them begins with two dashes.
  std::set<std::string> covered;
  for (const auto& args : loans)
    for (const std::string& a : args)
      if (a.rfind("--", 0) == 0) covered.insert(a.substr(2));
  // Walks the program's own option table, not a list kept here, so a new row fails this test until
  // a loan above uses it or notKept names it.
  for (const LoanOption& option : loan::termRows()) {
    const std::string name(option.name);
    EXPECT_TRUE(covered.count(name) > 0 || notKept.count(name) > 0) << "no loan here saves --" << name;
  }

  const services::testing::TempDir dir;
  // The folder is shared by all the loans, so from the second one on SAVED.KV$ and COPY.KV$
  // already exist, and --save-loan has to replace them for the comparisons to hold.
  for (std::size_t k = 0; k < loans.size(); ++k) {
    std::vector<std::string> save = loans[k];
    save.insert(save.end(), {"--save-loan", "SAVED.KV$"});
    // The run that saves also computes, so its figures come straight from the options and serve as
    // the expected ones.
    const nlohmann::json direct = computed(save, dir.path());
    // what the run was asked to do is asked again
    std::vector<std::string> again{"--loan", "SAVED"};
    // These two are in notKept, so the file does not carry them. Without repeating them the second
    // run would be asked for something other than the first, and a difference would say nothing
    // about the file.
    for (const char* flag : {"--use-calculated", "--apr"})
      if (std::find(save.begin(), save.end(), flag) != save.end()) again.push_back(flag);
    expectSameLoan(computed(again, dir.path()), direct);
    // a copy keeps what it copies
    const std::vector<std::string> copy{"--loan", "SAVED", "--save-loan", "COPY.KV$"};
    EXPECT_EQ(runKvcalc(copy, RunOptions{.directory = dir.path()}).status, 0) << k;
    // Compares bytes because expectSameLoan does not look at the inputs: a description that was
    // read but not written again would change no figure, yet it would make the copy differ.
    EXPECT_EQ(slurp(dir.path() / "COPY.KV$"), slurp(dir.path() / "SAVED.KV$")) << k;
  }
}

TEST(KvcalcLoanFile, AFileTheWorksheetSavedComputesAsTheSameLoan) {
  // the worksheet's own record, not one built from the layout here
  worksheet::Worksheet sheet;
  namespace e = worksheet::screens::kva001;
  namespace a = worksheet::screens::kva001a;
  sheet.entry.setField(e::kTerm, "360");
  sheet.entry.setField(e::kBalloon, "000");
  sheet.entry.setField(e::kRate, "10500");
  sheet.entry.setField(e::kAmount, "010000000");
  sheet.entry.setField(e::kPayment, "000000000");
  // All the boxes are blanked before the one tick below; the other way round, the loop would erase
  // the tick.
  for (int k = 1; k <= worksheet::box::kCount; ++k) sheet.entry.setField(e::boxField(k), " ");
  sheet.entry.setField(e::boxField(worksheet::box::kBuydown), "X");
  // The rate terms add up to the loan's, 12 + 12 + 336 = 360, and the last rate equals the note
  // rate of 10500, as a step table must for kvcalc to accept it.
  const char* rows[][4] = {{"08500", "012", "360", "O"}, {"09500", "012", "360", "O"}, {"10500", "336", "360", "O"}};
  for (int r = 1; r <= a::kRows; ++r) {
    // Guards the index as well as choosing the value: rows has three entries while the worksheet
    // has a::kRows of them. The remaining rows get zeros and a blank basis, and the first zero
    // rate ends the table.
    const bool given = r <= 3;
    sheet.variableTerms.setField(a::rateField(r), given ? rows[r - 1][0] : "00000");
    sheet.variableTerms.setField(a::rateTermField(r), given ? rows[r - 1][1] : "000");
    sheet.variableTerms.setField(a::amortField(r), given ? rows[r - 1][2] : "000");
    sheet.variableTerms.setField(a::basisField(r), given ? rows[r - 1][3] : " ");
  }
  // The worksheet code lays out the record and the test only writes its bytes to disk, so a
  // difference between its layout and the one kvcalc reads shows up here.
  const auto record = worksheet::loanFileRecord(sheet);
  const services::testing::TempDir dir;
  const auto path = dir.path() / "SAVED.KV$";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  const nlohmann::json fromFile = computed({"--loan", path.string()});
  const nlohmann::json fromOptions =
      computed({"--amount", "100000", "--rate", "10.5", "--term", "360", "--type", "buydown", "--step", "8.5:12:360:O",
                "--step", "9.5:12:360:O", "--step", "10.5:336:360:O"});
  ASSERT_TRUE(fromFile.contains("results")) << "the worksheet's file must be readable";
  expectSameLoan(fromFile, fromOptions);
}

// The premium chosen on the worksheet's F6 and an EQUAL loan's terms, saved by the worksheet, are the loan kvcalc
// reads back: the same figures as the same terms given as options.
TEST(KvcalcLoanFile, AFileTheWorksheetSavedKeepsItsPremiumAndEqualTerms) {
  namespace e = worksheet::screens::kva001;
  namespace d = worksheet::screens::kva001d;
  namespace j = worksheet::screens::kva001j;
  // One premium choice, with or without EQUAL terms, set on the worksheet through basis and rows
  // and given to kvcalc through options. In equalWithTheDefault the options name no insurance, so
  // that case holds only while kvcalc's default gives the same figures as basis F at 0.25 for 360
  // months.
  struct Case {
    const char* id;
    bool equal;
    char basis;
    // Pairs of premium rate and months. The premium rate has one more decimal than the note rate:
    // 5000 here is 0.5 percent, while 11000 in the note rate field is 11 percent.
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    std::vector<std::string> options;
  };
  const std::vector<std::string> loan{"--amount", "80000", "--rate", "11", "--term", "360"};
  const Case cases[] = {
      {"none", false, 'N', {}, {"--insurance", "none"}},
      {"twoRowsOnTheAmount",
       false,
       'L',
       {{5000, 120}, {2500, 240}},
       {"--insurance", "L", "--insurance-rate", "0.5:120", "--insurance-rate", "0.25:240"}},
      {"equalWithTheDefault",
       true,
       'F',
       {{2500, 360}},
       {"--type", "equal", "--qualifying-rate", "9", "--payment-change", "25"}},
  };
  const services::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    worksheet::Worksheet sheet;
    // setUnits takes the number without its decimal point: 11000 is a rate of 11.000 and 8000000
    // is an amount of 80,000.00, matching the options in loan.
    sheet.entry.setUnits(e::kTerm, 360);
    sheet.entry.setUnits(e::kRate, 11000);
    sheet.entry.setUnits(e::kAmount, 8000000);
    for (int k = 1; k <= worksheet::box::kCount; ++k) sheet.entry.setField(e::boxField(k), " ");
    if (c.equal) {
      sheet.entry.setField(e::boxField(worksheet::box::kEqual), "X");
      sheet.equalTerms.setUnits(j::kQualifyingRate, 9000);
      sheet.equalTerms.setUnits(j::kPaymentChange, 25);
    }
    sheet.dates.setField(d::kPremiumBasis, std::string(1, c.basis));
    // The rows count from 0 here and the worksheet's fields from 1, hence the + 1. With no premium
    // chosen there are no rows, and the fields keep what a new worksheet has.
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      sheet.dates.setUnits(d::premiumRateField(static_cast<int>(r) + 1), c.rows[r].first);
      sheet.dates.setUnits(d::premiumMonthsField(static_cast<int>(r) + 1), c.rows[r].second);
    }
    const auto path = dir.path() / "SHEET.KV$";
    // Stops the test on failure because every case saves to the same path: going on could read the
    // file of the case before and report a misleading difference.
    ASSERT_TRUE(worksheet::saveLoanFile(path, worksheet::loanFileOf(sheet)));
    std::vector<std::string> options = loan;
    options.insert(options.end(), c.options.begin(), c.options.end());
    expectSameLoan(computed({"--loan", path.string()}), computed(options));
  }
}

TEST(KvcalcLoanFile, TermsOfTypesNotTickedAreIgnored) {
  // a fixed-rate loan saved with step rows and adjustable terms still typed in
  const services::testing::TempDir dir;
  // No box is ticked, which makes it a fixed-rate loan whatever the other fields hold. The row at
  // 9 percent and the index of 5 are there to show up in the figures if they were used.
  const LoanFile file = LoanFile().loan("360", "000", "10500", "010000000").step(1, "09000012360O").put(417, "05000");
  const nlohmann::json j = computed({"--loan", file.writeTo(dir.path(), "OLD.KV$").string()});
  // The level payment for 100,000 at 10.5 percent over 360 months: the monthly rate is 0.00875, so
  // the first month's interest is 875.00 and the payment comes to 914.74.
  EXPECT_EQ(j.at("results").value("payment", ""), "914.74");
  EXPECT_EQ(j.at("results").value("loanTypeName", ""), "Fixed Rate");
}

// A name finds the file the program saves, NAME.KV$ in the current directory, however it is written.
TEST(KvcalcLoanFile, ANameInAnyCaseWithOrWithoutItsExtension) {
  const services::testing::TempDir dir;
  LoanFile().loan("360", "084", "10500", "010000000").writeTo(dir.path(), "BALLOON.KV$");
  const nlohmann::json expected =
      computed({"--amount", "100000", "--rate", "10.5", "--term", "360", "--balloon", "84"});
  // The spellings differ in case and extension, but each must be reported under inputs as
  // BALLOON.KV$, the name of the file found, not the name typed.
  for (const char* name : {"BALLOON", "balloon", "balloon.kv$", "BALLOON.KV$", "Balloon.Kv$"}) {
    const ToolRun run = runKvcalc({"--loan", name, "--format", "json"}, RunOptions{.directory = dir.path()});
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j.at("inputs").value("loan", ""), "BALLOON.KV$") << name;
    expectSameLoan(j, expected);
  }
  // a path is taken as it is written
  EXPECT_EQ(computed({"--loan", (dir.path() / "BALLOON.KV$").string()}).at("results"), expected.at("results"));
  // The variable points at the same temporary folder, which has no such file either, so the
  // outcome does not depend on what the machine running the tests has set.
  const ToolRun missing =
      runKvcalc({"--loan", "nothere"},
                RunOptions{.directory = dir.path(), .environment = {{"KORVALD_HOME", dir.path().string()}}});
  EXPECT_EQ(missing.status, 2);
  // A check on how the line begins, not on all of it, since more text may follow. The name is
  // shown as it was looked for: nothere becomes NOTHERE.KV$.
  EXPECT_EQ(missing.err.rfind("kvcalc: --loan: no loan file NOTHERE.KV$ in the current folder", 0), 0u) << missing.err;
}

// The name looked for first is LOAN1.KV$. Where the file system tells case apart, that file does
// not exist here, so the argument is taken as a path and reported just as typed, in small letters.
TEST(KvcalcLoanFile, ANameThatIsOnlyAFileOfThatNameIsAPath) {
  const services::testing::TempDir dir;
  LoanFile().loan("360", "000", "10500", "010000000").writeTo(dir.path(), "loan1.kv$");
  const ToolRun run = runKvcalc({"--loan", "loan1.kv$", "--format", "json"}, RunOptions{.directory = dir.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out).at("inputs").value("loan", ""), "loan1.kv$");
}

// An option given with a file is checked as it is alone, and named as an option, not as the file's field.
TEST(KvcalcLoanFile, TheOptionsThatChangeItAreCheckedAsAlone) {
  const services::testing::TempDir dir;
  const auto fixed = LoanFile().loan("360", "000", "10500", "010000000").writeTo(dir.path(), "FIXED.KV$").string();
  // A valid step loan to begin with: 12 + 348 = 360 months and a last rate equal to the note rate
  // of 10. Changing only the rate or only the rows breaks that last rule, which the final two
  // cases use.
  const auto steps = LoanFile()
                         .loan("360", "000", "10000", "010000000")
                         .box(11)
                         .step(1, "08000012360O")
                         .step(2, "10000348360R")
                         .writeTo(dir.path(), "STEP.KV$")
                         .string();
  // The exact error line for each set of arguments, without the program name in front. Where a
  // rule joins a file's value and an option's, each is named by where it came from: with --rate 9
  // the row is the file's and the rate is --rate, and with new rows it is the other way round.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--loan", fixed, "--rate", "0"}, "--rate: must not be zero"},
      {{"--loan", fixed, "--rate", "ten"},
       "--rate: 'ten' is not a rate in percent (at most 2 digits, a point and 3 decimals)"},
      {{"--loan", fixed, "--term", "400"}, "--term: must be from 1 to 360"},
      {{"--loan", fixed, "--balloon", "400"}, "--balloon: must be 0 (no balloon) or not above the term"},
      {{"--loan", fixed, "--index", "5"}, "--index: only for adjustable loans"},
      {{"--loan", fixed, "--step", "9:12:360:O"}, "--step: only for step, buydown and interest-only+step loans"},
      {{"--loan", fixed, "--type", "gme"}, "--type: 'gme' is not a loan type; did you mean gem?"},
      {{"--loan", fixed, "--rate", "9", "--rate", "8"}, "--rate: given twice"},
      // the file's own rows are still the file's: the changed rate no longer ends them
      {{"--loan", steps, "--rate", "9"},
       steps + ": step 2: the last row's rate must equal the note interest rate (--rate)"},
      {{"--loan", steps, "--step", "8:12:360:O", "--step", "9:348:360:R"},
       "--step 2: the last row's rate must equal the note interest rate (" + steps + ": rate)"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runKvcalc(c.args);
    EXPECT_EQ(run.status, 2) << c.line;
    // The whole error output is compared, so a second message or a usage text after the line would
    // fail too.
    EXPECT_EQ(run.err, "kvcalc: " + c.line + "\n");
    EXPECT_TRUE(run.out.empty());
  }
}

struct BadFile {
  const char* id;
  LoanFile file;
  // How many bytes of the record are written: 482 drops the last one and 0 leaves an empty file.
  // Cases about the content use the full 483.
  std::size_t size;
  const char* message;  // what the error line holds after the file's name
};

class KvcalcBadLoanFile : public ::testing::TestWithParam<BadFile> {};

// A refused file gives status 2, nothing on standard output and one line that starts with the path
// as given. The length and layout are reported as "not a loan file", while a well-formed record
// with a bad value gets the message of the term itself, such as a term of 400.
TEST_P(KvcalcBadLoanFile, IsOneLineNamingTheFile) {
  const BadFile& c = GetParam();
  const services::testing::TempDir dir;
  const auto path = c.file.writeTo(dir.path(), "BAD.KV$", c.size);
  const ToolRun run = runKvcalc({"--loan", path.string()});
  EXPECT_EQ(run.status, 2) << c.id;
  EXPECT_TRUE(run.out.empty()) << c.id;
  EXPECT_EQ(run.err, "kvcalc: " + path.string() + ": " + c.message + "\n") << c.id;
}

// A plain fixed-rate loan that is accepted and pays 914.74. Cases change a copy, LoanFile(kGood),
// because put, box and step alter the object they are called on. It has to stay above the tables
// that copy it.
const LoanFile kGood = LoanFile().loan("360", "000", "10500", "010000000");

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, KvcalcBadLoanFile,
    ::testing::Values(
        BadFile{"empty", kGood, 0, "not a loan file (0 bytes, a loan file holds 483)"},
        BadFile{"short", kGood, 482, "not a loan file (482 bytes, a loan file holds 483)"},
        BadFile{"termNotDigits", LoanFile(kGood).put(169, "3 0"), 483, "not a loan file (term is not digits)"},
        BadFile{"boxNeitherBlankNorX", LoanFile(kGood).put(200, "Y"), 483,
                "not a loan file (a calculation-type box holds neither blank nor X)"},
        BadFile{"stepRowNotDigits", LoanFile(kGood).step(3, "     000000 "), 483,
                "not a loan file (variable terms row 3 rate is not digits)"},
        BadFile{"basisOtherThanOorR", LoanFile(kGood).step(2, "09000012360Q"), 483,
                "not a loan file (variable terms row 2 has a basis other than O, R or blank)"},
        BadFile{"versionThree", LoanFile(kGood).put(0, std::string("\x2C\x01\0\0", 4)), 483,
                "a loan file of version 3.00, which this program cannot read (it reads 1.00 and 2.00)"},
        BadFile{"versionTwoWithoutFields", LoanFile(kGood).put(0, std::string("\xC8\0\0\0", 4)), 483,
                "not a loan file (its tagged fields are cut short or damaged from byte 483)"},
        BadFile{"shownVersionNotDigits", LoanFile(kGood).put(44, "1.00 "), 483, "not a loan file (version shown is not digits)"},
        BadFile{"indexDateNotDigits", LoanFile(kGood).put(411, "01/90 "), 483, "not a loan file (index-date is not digits)"},
        BadFile{"termOutOfRange", LoanFile(kGood).put(169, "400"), 483, "term: must be from 1 to 360"},
        BadFile{"stepTableIncomplete", LoanFile(kGood).box(11).step(1, "10500000360O"), 483,
                "step 1: the rate term must not be zero"},
        BadFile{"refusedCombination", LoanFile(kGood).box(2).box(4), 483,
                "type: this combination is not accepted (the pairs allowed are biweekly+adjustable, "
                "interest-only+step and adjustable+gpm1 ... gpm5)"}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

// One set of files through the program's retrieve and through kvcalc: each takes or refuses the same files.
TEST(KvcalcLoanFile, TakesExactlyTheFilesTheProgramRetrieves) {
  struct Case {
    const char* id;
    LoanFile file;
    std::size_t size;
    // Whether both readers must accept the file. Text, legend and blank ranges may hold any bytes;
    // the version, digit fields, boxes and basis are checked. In amountSigned, offset 188 is the
    // last byte of the amount, 180 + 9 - 1.
    bool loanFile;
  };
  const Case cases[] = {
      {"plain", kGood, 483, true},
      {"escapeInTheDescription", LoanFile(kGood).put(49, "\x1B[2J CLEARS THE SCREEN"), 483, true},
      {"nulInTheDescription", LoanFile(kGood).put(95, std::string("A\0B", 3)), 483, true},
      {"utf8InTheDescription", LoanFile(kGood).put(129, "Z\xC3\xBCRICH \xE2\x82\xAC"), 483, true},
      {"bytesInTheIndexUsed", LoanFile(kGood).put(381, "\xFF\x01\x7F"), 483, true},
      {"bytesInTheTitle", LoanFile(kGood).put(4, "\x07\x08"), 483, true},
      {"anythingInTheBlankRanges", LoanFile(kGood).put(217, "0123456789").put(371, "\x01\x02").put(472, "ZZZZ"), 483,
       true},
      {"anythingInTheKeyLegend", LoanFile(kGood).put(210, "\x1B\x1B\x1B"), 483, true},
      {"versionTwoWithoutFields", LoanFile(kGood).put(0, std::string("\xC8\0\0\0", 4)), 483, false},
      {"versionBlank", LoanFile(kGood).put(0, "    "), 483, false},
      {"versionZero", LoanFile(kGood).put(0, std::string(4, '\0')), 483, false},
      {"shownVersionNotDigits", LoanFile(kGood).put(44, "1.00 "), 483, false},
      {"termNotDigits", LoanFile(kGood).put(169, "3 0"), 483, false},
      {"amountSigned", LoanFile(kGood).put(188, "\x70"), 483, false},
      {"boxLowerCase", LoanFile(kGood).put(200, "x"), 483, false},
      {"basisQ", LoanFile(kGood).step(2, "09000012360Q"), 483, false},
      {"indexDateNotDigits", LoanFile(kGood).put(411, "01/90 "), 483, false},
      {"empty", kGood, 0, false},
      {"short", kGood, 482, false},
      {"long", kGood, 484, false},
  };
  for (const Case& c : cases) {
    const services::testing::TempDir dir;
    const auto path = c.file.writeTo(dir.path(), "LOAN1.KV$", c.size);
    std::array<unsigned char, worksheet::kLoanFileSize> record{};
    // The same file goes through the worksheet's reader, and only the outcome counts here; the
    // bytes it fills in are not looked at.
    const bool retrieved = worksheet::readLoanFile(path, record) == worksheet::LoanFileRead::Ok;
    const ToolRun run = runKvcalc({"--loan", path.string(), "--format", "json"});
    // Each reader is held against the expected answer and not against the other, so a failure
    // shows which of the two went wrong, and both being wrong in the same way is caught as well.
    EXPECT_EQ(retrieved, c.loanFile) << c.id;
    EXPECT_EQ(run.status == 0, c.loanFile) << c.id << ": " << run.err;
    // An accepted file must also be read correctly: the odd bytes may not shift or change a term,
    // so the payment stays that of kGood. The status is tested again because a failed check above
    // does not stop the loop, and there would be no JSON to parse.
    if (c.loanFile && run.status == 0) {
      const nlohmann::json j = nlohmann::json::parse(run.out);
      EXPECT_EQ(j.at("results").value("payment", ""), "914.74") << c.id;
    }
  }
}

TEST(KvcalcLoanFile, BytesOutsidePrintableAsciiShowAsQuestionMarks) {
  const services::testing::TempDir dir;
  // Offset 49 is the start of the first description line. The accented letter is two bytes in
  // UTF-8, C3 and A9, and the ESC after the blank is one more.
  const auto path = LoanFile(kGood).put(49, "CAF\xC3\xA9 \x1B[2J").writeTo(dir.path(), "LOAN1.KV$");
  const ToolRun json = runKvcalc({"--loan", path.string(), "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // Replacement goes byte by byte, so the letter becomes two question marks and the ESC one. The
  // text is then exactly ten characters, and substr drops whatever follows it in the field.
  EXPECT_EQ(nlohmann::json::parse(json.out).at("inputs").at("description").at(0).get<std::string>().substr(0, 10),
            "CAF?? ?[2J");
  const ToolRun report = runKvcalc({"--loan", path.string(), "--format", "report"});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("Description/comments: CAF?? ?[2J"), std::string::npos);
  // The search starts at 1 to skip the ESC that the report itself begins with. Any later one would
  // have come from the description and could act as a control sequence on a terminal or printer.
  EXPECT_EQ(report.out.find('\x1B', 1), std::string::npos) << "only the report's own ESC E at the start";
}

// The length is judged before the content: 484 zero digits hold no valid version either, yet the
// message speaks only of the length. It gives no byte count, unlike the message for a file that is
// too short.
TEST(KvcalcLoanFile, LongerThanOneRecordIsNotALoanFile) {
  const services::testing::TempDir dir;
  const auto path = dir.path() / "LONG.KV$";
  // The stream closes at the end of this statement, so all 484 bytes are in the file before kvcalc
  // opens it.
  std::ofstream(path, std::ios::binary) << std::string(484, '0');
  const ToolRun run = runKvcalc({"--loan", path.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kvcalc: " + path.string() + ": not a loan file (longer than one 483-byte record)\n");
}

}  // namespace
}  // namespace kv::kvcalc::testing
