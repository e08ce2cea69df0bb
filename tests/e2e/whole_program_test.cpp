// The whole program on the virtual terminal: real screens, the real engine module loaded by name, the
// built help file, loan files in a directory of the test's own, the report to a file.
#include "../fifo_guard.hpp"
#include "driver.hpp"
#include "../worksheet/pdf_tools.hpp"
#include "loan_file_io.hpp"

#include "screen/virtual_terminal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <utility>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::worksheet {
namespace {

namespace fs = std::filesystem;
using screen::Key;
using screen::KeyKind;

/// A terminal that hands out keys from its own queue and can act just before a given key is read.
class ScriptedTerminal final : public screen::Terminal {
 public:
  void type(std::string_view script) {
    for (const Key& k : screen::parseKeyScript(script)) keys_.push_back(k);
  }
  void press(Key k) { keys_.push_back(k); }
  std::size_t keysRead() const { return read_; }
  std::size_t keysLeft() const { return keys_.size(); }
  /// Runs `action` once, just before key number `n` (counting from 1) is read.
  void beforeKey(std::size_t n, std::function<void()> action) { actions_[n] = std::move(action); }
  std::string textAt(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c) screen::appendUtf8(out, at(row, c).ch);
    return out;
  }
  void present() override {}
  /// Rows 8 and 24 of the screen (a screen's title and key line) as they stood at every key read so far.
  const std::vector<std::string>& titlesAtEachKey() const { return titles_; }

  Key readKey() override {
    if (const auto a = actions_.find(read_ + 1); a != actions_.end()) std::exchange(a->second, nullptr)();
    titles_.push_back(textAt(8, 1, screen::kCols) + "|" + textAt(24, 1, screen::kCols));
    if (keys_.empty()) throw screen::InputClosed();
    ++read_;
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }

 private:
  std::deque<Key> keys_;
  std::size_t read_ = 0;
  std::map<std::size_t, std::function<void()>> actions_;
  std::vector<std::string> titles_;
};

/// A working directory of the test's own; the program's files land there.
class WorkingDirectory {
 public:
  WorkingDirectory() {
    std::string pattern = (fs::temp_directory_path() / "kv-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  ~WorkingDirectory() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_, previous_;
};

class WholeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
    settings.title = "E2E TEST BANK";
    settings.title.resize(40, ' ');
    settings.printer = (dir.path() / "report.prn").string();
  }
  void TearDown() override { ::unsetenv("KORVALD_MODULE_PATH"); }

  ProgramEnd run(const fs::path& helpFile = fs::path(KV_BIN_DIR) / "KORVALD.001") {
    Driver driver(vt, settings, helpFile);
    return driver.run();
  }

  WorkingDirectory dir;
  Settings settings;
  ScriptedTerminal vt;
};

TEST_F(WholeProgram, ALoanFromTheKeyboardToTheScheduleTheReportAndAFile) {
  // title, description, term, rate, amount; F3 shows the schedule; PgDn the first page; End back; F4 prints;
  // F5 saves LOAN1; End ends
  // clang-format off
  vt.type("x" "FIRST LOAN<Enter><Enter><Enter>" "360<Enter><Enter>" "10.5<Enter>" "100000<Enter>");
  // clang-format on
  vt.type("<F3><PageDown>");
  vt.type("<End><F4><Enter><F5>LOAN1<Tab>S<Enter><End>");
  const ProgramEnd end = run();
  EXPECT_EQ(end.reason, EndReason::EndKey);
  std::ifstream report(dir.path() / "report.prn", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
  // clang-format off
  EXPECT_EQ(bytes.substr(0, 2), "\x1b" "E");
  // clang-format on
  EXPECT_NE(bytes.find("914.74"), std::string::npos);
  std::array<unsigned char, kLoanFileSize> record{};
  ASSERT_EQ(readLoanFile(dir.path() / "LOAN1.KV$", record), LoanFileRead::Ok);
  const std::string stored(record.begin(), record.end());
  EXPECT_NE(stored.find("FIRST LOAN"), std::string::npos);
  EXPECT_NE(stored.find("000091474"), std::string::npos) << "the calculated payment is kept in the entry";
}

TEST_F(WholeProgram, AnEqualLoanLeftIncompleteShowsItsTermsOnceMoreAtComputation) {
  // EQUAL is box 5, field 15: Enter from the payment goes to box 11, then down the left column
  vt.type("x<Enter><Enter><Enter>360<Enter><Enter>10.5<Enter>100000<Enter><Enter><Enter><Enter>X");
  // F3 shows KVA001J; End leaves it with the qualifying rate zero; the computation shows it once more
  vt.type("<F3><End><End>");
  // the header and the EQUAL information screen, then back on the entry screen, then the end
  vt.type("<End><End><End>");
  Driver driver(vt, settings, fs::path(KV_BIN_DIR) / "KORVALD.001");
  EXPECT_EQ(driver.run().reason, EndReason::EndKey);
  int shown = 0;
  for (const std::string& t : vt.titlesAtEachKey())
    shown += t.find("EQUAL LOAN INFORMATION") != std::string::npos && t.find("F3=DONE") != std::string::npos;
  EXPECT_EQ(shown, 2) << "KVA001J after F3 and once more at computation";
  // with no qualifying rate the payment is the level payment at the note rate
  EXPECT_EQ(driver.sheet().entry.units(screens::kva001::kPayment), 91474);
}

/// The number of the key read next once `typed` has been read.
std::size_t nextKeyAfter(std::string_view typed) { return screen::parseKeyScript(typed).size() + 1; }

TEST_F(WholeProgram, ExtraPaymentsTheLoanNoLongerTakesAreShownAgainAndNothingIsComputed) {
  // 200 in period 13 is accepted on a loan of 100,000.00; then the amount becomes 100.00 and F3 refuses the row
  const std::string keys =
      "x<Enter><Enter><Enter>360<Enter><Enter>10.5<Enter>100000<Enter>"
      "<F7>200<Tab>13<F3>"
      "<BackTab>100<Enter><F3>";
  vt.type(keys);
  std::string helpPage, message;
  vt.beforeKey(nextKeyAfter(keys), [&] { helpPage = vt.textAt(10, 1, screen::kCols); });
  vt.beforeKey(nextKeyAfter(keys + "<End>"), [&] { message = vt.textAt(screen::kMessageRow, 1, 42); });
  // the help page, the screen, then End twice on the entry screen: the loan was never saved
  vt.type("<End><End><End><End>");
  Driver driver(vt, settings, fs::path(KV_BIN_DIR) / "KORVALD.001");
  EXPECT_EQ(driver.run().reason, EndReason::EndKey);
  EXPECT_NE(helpPage.find("AN EXTRA PAYMENT ABOVE THE LOAN AMOUNT"), std::string::npos) << helpPage;
  EXPECT_EQ(message, "ROW 1 AMOUNT: IS MORE THAN THE LOAN AMOUNT");
  int shown = 0;
  for (const std::string& t : vt.titlesAtEachKey()) shown += t.find("EXTRA PRINCIPAL PAYMENTS") != std::string::npos;
  EXPECT_GE(shown, 2) << "on F7, and again at F3";
  const Worksheet& sheet = driver.sheet();
  EXPECT_EQ(sheet.entry.units(screens::kva001::kPayment), 0) << "nothing was computed";
  EXPECT_FALSE(sheet.extraOutcome.any());
  EXPECT_EQ(sheet.extraPayments.units(screens::kva001p::amountField(1)), 20000) << "the row as it was typed";
  EXPECT_FALSE(fs::exists(dir.path() / "report.prn"));
}

TEST_F(WholeProgram, F4ToAPdfPrinterPrintsTheExtrasAndWhatTheySave) {
  settings.printer = (dir.path() / "loan.pdf").string();
  vt.type("xEXTRA LOAN<Enter><Enter><Enter>360<Enter><Enter>10.5<Enter>100000<Enter>");
  vt.type("<F7>200<Tab>13<Tab><Tab>1<F3><F4><Enter><End><End>");
  EXPECT_EQ(run().reason, EndReason::EndKey);
  const std::string summary = testing::pdfPageText(dir.path() / "loan.pdf", 1);
  EXPECT_NE(summary.find("EXTRA PAYMENTS"), std::string::npos) << summary;
  EXPECT_NE(summary.find("34,800.00"), std::string::npos) << summary;
  const std::string page1 = testing::pdfPageText(dir.path() / "loan.pdf", 2);
  EXPECT_NE(page1.find("200.00 every period from 13 to payoff"), std::string::npos) << page1;
  const std::string chart = testing::pdfPageText(dir.path() / "loan.pdf", 3);
  EXPECT_NE(chart.find("EXTRA PAYMENTS $34,800.00: PAID OFF IN PERIOD 187 INSTEAD OF 360"), std::string::npos) << chart;
  EXPECT_NE(chart.find("WITHOUT THEM"), std::string::npos);
}

TEST_F(WholeProgram, AnInterestOnlyTenOneTypedOnTheCapsScreenPaysInterestThenAmortizes) {
  // 300,000.00 at 4.000 %, index 3.000 + margin 2.250, caps 5/2/5, 120 fixed months all interest only: 1,000.00
  // of interest a month, then 5.250 % over the 240 months left, 2,021.53 (the loan model's hand-worked case)
  const std::string keys =
      "x<Enter><Enter><Enter>360<Enter><Enter>4<Enter>300000<Enter><Enter><Enter><Enter><Enter>X<F3>"
      // KVA001B: its index, then F6 to the caps: margin, caps, fixed months, interest only
      "<Tab><Tab>3<F6><Tab>2.25<Tab>5<Tab>2<Tab>5<Tab><Tab>120<Tab><Tab><Tab>120<F3>"
      // the schedule's first page, the Loan Estimate's figures and their second page
      "<PageDown><F7><PageDown>";
  vt.type(keys);
  std::string estimate;
  vt.beforeKey(nextKeyAfter(keys), [&] { estimate = vt.textAt(1, 1, screen::kCols); });
  vt.type("x<End><End><End>");
  Driver driver(vt, settings, fs::path(KV_BIN_DIR) / "KORVALD.001");
  EXPECT_EQ(driver.run().reason, EndReason::EndKey);
  const ConstBytes request(driver.sheet().request);
  namespace rq = engine::request;
  EXPECT_EQ(read(request, rq::schedule.at(1, rq::schedule_row::payment)).units(), 100'000);
  EXPECT_EQ(read(request, rq::schedule.at(120, rq::schedule_row::payment)).units(), 100'000);
  EXPECT_EQ(read(request, rq::schedule.at(121, rq::schedule_row::payment)).units(), 202'153);
  EXPECT_NE(estimate.find("PAGE 2 OF 2"), std::string::npos) << estimate;
  const std::vector<std::string> lines = driver.sheet().estimateLines();
  const auto has = [&](std::string_view text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
  };
  EXPECT_TRUE(has("yes, for your first 120 payments"));
  EXPECT_TRUE(has("only interest"));
}

TEST_F(WholeProgram, F4ToAPdfPrinterGivesALoanOfTodaysTermsItsLoanEstimatePage) {
  // the interest-only 10/1 on a property of 400,000.00 (75 %, so no premium to end) with 4,800.00 of taxes a year
  settings.printer = (dir.path() / "todays.pdf").string();
  vt.type("x<Enter><Enter><Enter>360<Enter><Enter>4<Enter>300000<Enter><Enter><Enter><Enter><Enter>X");
  vt.type("<F8>400000<Tab><Tab>4800<F3><F4>");
  vt.type("<Tab><Tab>3<F6><Tab>2.25<Tab>5<Tab>2<Tab>5<Tab><Tab>120<Tab><Tab><Tab>120<F3><Enter><End><End>");
  EXPECT_EQ(run().reason, EndReason::EndKey);
  const std::string summary = testing::pdfPageText(dir.path() / "todays.pdf", 1);
  EXPECT_NE(summary.find("Rates projected: 4.000 % from period 1, 5.250 % from period 121"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Monthly escrow 400.00"), std::string::npos) << summary;
  const std::string estimate = testing::pdfPageText(dir.path() / "todays.pdf", 2);
  EXPECT_NE(estimate.find("Projected payments"), std::string::npos) << estimate;
  EXPECT_NE(estimate.find("yes, for your first 120 payments"), std::string::npos) << estimate;
}

TEST_F(WholeProgram, AMissingEngineModuleEndsTheProgramNamingIt) {
  const fs::path empty = dir.path() / "no-modules";
  fs::create_directory(empty);
  ::setenv("KORVALD_MODULE_PATH", empty.c_str(), 1);
  // the test program's own directory (build/tests) holds no modules either
  // clang-format off
  vt.type("x" "<Enter><Enter><Enter>360<Enter><Enter>10.5<Enter>100000<Enter><F3>");
  // clang-format on
  const ProgramEnd end = run();
  ASSERT_EQ(end.reason, EndReason::ModuleLoadError);
  EXPECT_NE(end.message.find("KORVALD1"), std::string::npos) << end.message;
  EXPECT_NE(end.exitStatus, 0);
}

TEST_F(WholeProgram, AHelpFileTruncatedWhileRunningShowsBlankPagesAndKeepsGoing) {
  const fs::path help = dir.path() / "KORVALD.001";
  fs::copy_file(fs::path(KV_BIN_DIR) / "KORVALD.001", help);
  // key 1 leaves the title, key 2 opens help, key 3 closes it; then the file is cut short under the program
  vt.type("x<F1><End><F1>");
  std::string firstLineBefore;
  vt.beforeKey(3, [&] { firstLineBefore = vt.textAt(10, 11, 60); });
  vt.beforeKey(4, [&] { fs::resize_file(help, 100); });
  std::string firstLineAfter;
  vt.beforeKey(5, [&] { firstLineAfter = vt.textAt(10, 11, 60); });
  vt.type("<End><End>");
  Driver driver(vt, settings, help);
  const ProgramEnd end = driver.run();
  EXPECT_EQ(end.reason, EndReason::EndKey);
  EXPECT_NE(firstLineAfter, firstLineBefore);
  EXPECT_EQ(firstLineAfter, std::string(60, ' ')) << "a line that cannot be read shows blank";
}

TEST_F(WholeProgram, AHelpFileDeletedWhileRunningStillServesTheOpenFile) {
  const fs::path help = dir.path() / "KORVALD.001";
  fs::copy_file(fs::path(KV_BIN_DIR) / "KORVALD.001", help);
  vt.type("x<F1><End><F1><End><End>");
  vt.beforeKey(3, [&] { fs::remove(help); });
  Driver driver(vt, settings, help);
  EXPECT_EQ(driver.run().reason, EndReason::EndKey);
}

std::size_t keysIn(std::string_view script) { return screen::parseKeyScript(script).size(); }

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fixed loan typed from the title screen on, the cursor left on the payment field.
// clang-format off
constexpr std::string_view kTypedLoan = "x" "A LOAN<Enter><Enter><Enter>" "360<Enter><Enter>" "10.5<Enter>" "100000<Enter>";
// clang-format on

TEST_F(WholeProgram, AHelpFileThatIsAFifoIsPassedOverOrReportedButNeverWaitedOn) {
  ::kv::testing::FifoGuard fifo(dir.path() / "KORVALD.001");
  ASSERT_TRUE(fifo.made());
  EXPECT_NE(locateHelpFile(), fs::path("KORVALD.001")) << "the FIFO here is taken for the help file";
  vt.type("<F1>");
  const ProgramEnd end = run(dir.path() / "KORVALD.001");
  EXPECT_EQ(end.reason, EndReason::HelpFileFailure);
  EXPECT_NE(end.message.find("status 35"), std::string::npos) << end.message;
  EXPECT_FALSE(fifo.hadToUnblock()) << "the program waited for a writer of the FIFO";
}

// Under a file-size limit of nothing at all: every write to a file fails.
class WholeProgramUnderASizeLimit : public WholeProgram {
 protected:
  void SetUp() override {
    WholeProgram::SetUp();
    ::getrlimit(RLIMIT_FSIZE, &saved_);
  }
  void TearDown() override {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    WholeProgram::TearDown();
  }
  void limitFileSizes() {
    rlimit none = saved_;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  }
  rlimit saved_{};
};

TEST_F(WholeProgramUnderASizeLimit, ASaveAndAReportFailAsSuchAndTheProgramGoesOn) {
  std::array<unsigned char, kLoanFileSize> earlier{};
  earlier.fill(' ');
  std::ofstream(dir.path() / "LOAN1.KV$", std::ios::binary)
      .write(reinterpret_cast<const char*>(earlier.data()), static_cast<std::streamsize>(earlier.size()));
  const std::string before = contentsOf(dir.path() / "LOAN1.KV$");
  limitFileSizes();
  // the program sets nothing up for SIGXFSZ beforehand: the run itself must keep it from ending the process
  const std::string save = std::string(kTypedLoan) + "<F5>LOAN1<Tab>S<Enter><F5>";
  std::string saveMessage1, saveMessage2;
  vt.beforeKey(keysIn(save) + 1, [&] {
    saveMessage1 = vt.textAt(17, 16, 40);
    saveMessage2 = vt.textAt(19, 16, 25);
  });
  const std::string report = save + "<End><F4><Enter>";
  std::string entryMessage;
  vt.beforeKey(keysIn(report) + 1, [&] { entryMessage = vt.textAt(screen::kMessageRow, 1, 31); });
  vt.type(report + "<End><End>");  // nothing was saved: End asks first
  const ProgramEnd end = run();
  EXPECT_EQ(end.reason, EndReason::EndKey);
  EXPECT_EQ(saveMessage1, "ERROR OCCURRED TRYING TO CREATE THE FILE");
  EXPECT_EQ(saveMessage2, "DATA HAS *NOT* BEEN SAVED");
  EXPECT_EQ(entryMessage, "REPORT COULD NOT BE PRINTED TO ");
  EXPECT_EQ(contentsOf(dir.path() / "LOAN1.KV$"), before) << "the earlier file is intact";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"LOAN1.KV$"}) << "no scratch file and no half-written report is left";
}

TEST_F(WholeProgram, ASaveKeepsTheModeOfTheFileAndALinkStaysALink) {
  std::ofstream(dir.path() / "PRIVATE.KV$") << "old";
  ::chmod((dir.path() / "PRIVATE.KV$").c_str(), 0600);
  fs::create_directory(dir.path() / "loans");
  fs::create_symlink("loans/SHARED.KV$", dir.path() / "SHARED.KV$");
  // clang-format off
  vt.type(std::string(kTypedLoan) + "<F5>PRIVATE<Tab>S<Enter><F5>" "<F5>SHARED<Tab>S<Enter><F5>" "<End>");
  // clang-format on
  EXPECT_EQ(run().reason, EndReason::EndKey);
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / "PRIVATE.KV$").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(contentsOf(dir.path() / "PRIVATE.KV$").size(), kLoanFileSize);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "SHARED.KV$"));
  std::array<unsigned char, kLoanFileSize> record{};
  EXPECT_EQ(readLoanFile(dir.path() / "loans" / "SHARED.KV$", record), LoanFileRead::Ok);
}

// A graduated plan 1 loan (the box eight Enters on from the payment); F3 shows the general help page first
// when no payment comes back.
std::string graduatedLoan(std::string_view rate) {
  std::string keys = "x<Enter><Enter><Enter>360<Enter><Enter>" + std::string(rate) + "<Enter>100000<Enter>";
  for (int i = 0; i < 8; ++i) keys += "<Enter>";
  return keys + "X";
}

TEST_F(WholeProgram, TheEntryScreenNamesAFactorFileThatIsDamaged) {
  // off the rate grid the file is fine and has no record: nothing to say about it
  const std::string offGrid = graduatedLoan("10.1") + "<F3><End>";
  std::string offGridMessage;
  vt.beforeKey(keysIn(offGrid) + 1, [&] { offGridMessage = vt.textAt(screen::kMessageRow, 1, 80); });
  const std::string damaged = offGrid + "<F2><F2>" + graduatedLoan("10").substr(1) + "<F3>";
  vt.beforeKey(keysIn(damaged), [&] { std::ofstream(dir.path() / "KORVALD.002") << "KVKEYED1 cut short"; });
  std::string helpTitle;
  vt.beforeKey(keysIn(damaged) + 1, [&] { helpTitle = vt.textAt(10, 11, 34); });
  std::string damagedMessage;
  vt.beforeKey(keysIn(damaged) + 2, [&] { damagedMessage = vt.textAt(screen::kMessageRow, 1, 80); });
  vt.type(damaged + "<End><End><End>");
  EXPECT_EQ(run().reason, EndReason::EndKey);
  EXPECT_EQ(offGridMessage, std::string(80, ' '));
  EXPECT_EQ(helpTitle, "NO GRADUATED PAYMENT FOR THIS LOAN");
  std::string expected = "FACTOR FILE " + (dir.path() / "KORVALD.002").string() + " IS DAMAGED";
  expected.resize(80, ' ');
  EXPECT_EQ(damagedMessage, expected);
}

TEST_F(WholeProgram, AFactorFileMissingBesideTheModulesIsNamedAsMissing) {
  const fs::path modules = dir.path() / "modules";
  fs::create_directory(modules);
  for (const char* name : {"KORVALD1.so", "KORVALD2.so", "KORVALD3.so"}) {
    fs::copy_file(fs::path(KV_BIN_DIR) / name, modules / name);
  }
  ::setenv("KORVALD_MODULE_PATH", modules.c_str(), 1);
  const std::string refused = graduatedLoan("10") + "<F3><End>";
  std::string message;
  vt.beforeKey(keysIn(refused) + 1, [&] { message = vt.textAt(screen::kMessageRow, 1, 80); });
  vt.type(refused + "<End><End>");
  EXPECT_EQ(run().reason, EndReason::EndKey);
  std::string expected = "FACTOR FILE " + (modules / "KORVALD.002").string() + " IS MISSING";
  expected.resize(80, ' ');
  EXPECT_EQ(message, expected);
}

// The engine's modules in a folder of their own, with `factors` as the factor service.
fs::path modulesWith(const fs::path& folder, const fs::path& factors) {
  fs::create_directories(folder);
  for (const char* name : {"KORVALD1.so", "KORVALD3.so", "KORVALD.002"}) {
    fs::copy_file(fs::path(KV_BIN_DIR) / name, folder / name);
  }
  fs::copy_file(factors, folder / "KORVALD2.so");
  ::setenv("KORVALD_MODULE_PATH", folder.c_str(), 1);
  return folder / "KORVALD.002";
}

TEST_F(WholeProgram, AFactorFileReplacedWhileTheLoanComputedAsksForTheLoanAgain) {
  // the service finds no payment at all; told to, it puts a fresh copy of the file in its place as it answers
  const fs::path file = modulesWith(dir.path() / "modules", KV_SWAPPING_FACTOR_SERVICE);
  const std::string kept = graduatedLoan("10") + "<F3><End>";
  std::string keptMessage;
  vt.beforeKey(keysIn(kept) + 1, [&] {
    keptMessage = vt.textAt(screen::kMessageRow, 1, 80);
    ::setenv("KV_SWAP_FACTOR_FILE", file.c_str(), 1);  // for the F3 read next
  });
  const std::string replaced = kept + "<F3>";
  std::string replacedMessage;
  vt.beforeKey(keysIn(replaced) + 2, [&] { replacedMessage = vt.textAt(screen::kMessageRow, 1, 80); });
  vt.type(replaced + "<End><End><End>");
  const ProgramEnd end = run();
  ::unsetenv("KV_SWAP_FACTOR_FILE");
  EXPECT_EQ(end.reason, EndReason::EndKey);
  EXPECT_EQ(keptMessage, std::string(80, ' ')) << "the same file, usable: the rate's refusal, nothing to say of it";
  std::string expected = "FACTOR FILE " + file.string() + " CHANGED: COMPUTE AGAIN";
  expected.resize(80, ' ');
  EXPECT_EQ(replacedMessage, expected);
}

TEST_F(WholeProgram, AFactorFileNameTooLongForTheLineGivesWayFromTheLeft) {
  const fs::path modules = dir.path() / std::string(70, 'm');
  fs::create_directory(modules);
  for (const char* name : {"KORVALD1.so", "KORVALD2.so", "KORVALD3.so"}) {
    fs::copy_file(fs::path(KV_BIN_DIR) / name, modules / name);
  }
  ::setenv("KORVALD_MODULE_PATH", modules.c_str(), 1);
  const std::string refused = graduatedLoan("10") + "<F3><End>";
  std::string message;
  vt.beforeKey(keysIn(refused) + 1, [&] { message = vt.textAt(screen::kMessageRow, 1, 80); });
  vt.type(refused + "<End><End>");
  EXPECT_EQ(run().reason, EndReason::EndKey);
  const std::string file = (modules / "KORVALD.002").string();
  const std::string lead = "FACTOR FILE ...", why = " IS MISSING";
  ASSERT_GT(lead.size() + file.size() + why.size(), 80u);
  EXPECT_EQ(message, lead + file.substr(file.size() - (80 - lead.size() - why.size())) + why);
}

// Printable characters, every function key, Enter, the cursor keys and Esc sequences, drawn from a seed.
Key randomKey(std::mt19937& rng) {
  static constexpr std::string_view kChars = "0123456789.,XxRrSsOo ABCDEFGHIJKLMNOPQRSTUVWXYZ/-";
  std::uniform_int_distribution<int> kind(0, 99);
  const int k = kind(rng);
  if (k < 45) return Key{KeyKind::Char, static_cast<char32_t>(kChars[static_cast<std::size_t>(rng() % kChars.size())])};
  if (k < 60) return Key{KeyKind::Function, static_cast<char32_t>(1 + rng() % 12)};
  if (k < 70) return Key{KeyKind::Enter, 0};
  if (k < 75) return Key{KeyKind::End, 0};
  if (k < 80) return Key{KeyKind::Escape, 0};
  static constexpr KeyKind kOthers[] = {KeyKind::Tab,    KeyKind::BackTab, KeyKind::Up,       KeyKind::Down,
                                        KeyKind::Left,   KeyKind::Right,   KeyKind::Home,     KeyKind::Backspace,
                                        KeyKind::Delete, KeyKind::PageUp,  KeyKind::PageDown, KeyKind::Other};
  return Key{kOthers[rng() % std::size(kOthers)], 0};
}

TEST_F(WholeProgram, HundredThousandRandomKeysNeverCrashHangOrTrapTheUser) {
  const char* seedSetting = std::getenv("KV_RANDOM_SEED");
  const unsigned seed = seedSetting ? static_cast<unsigned>(std::strtoul(seedSetting, nullptr, 10)) : 20261222u;
  SCOPED_TRACE("replay with KV_RANDOM_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  constexpr std::size_t kKeys = 100000;
  for (std::size_t i = 0; i < kKeys; ++i) vt.press(randomKey(rng));
  // End on the entry screen ends the program; it is started again until every random key was read
  int runs = 0;
  while (vt.keysLeft() > 0) {
    ++runs;
    const ProgramEnd end = run();
    ASSERT_NE(end.reason, EndReason::ModuleLoadError) << end.message;
    if (end.reason == EndReason::InputClosed) break;
  }
  EXPECT_EQ(vt.keysRead(), kKeys);
  // a way out from any screen: End leaves every screen but the confirmation, which Enter settles; on the
  // entry screen a second End leaves a loan that was not saved
  for (int i = 0; i < 40; ++i) vt.type("<End><End><Enter>");
  vt.type("x");  // the title screen of the last start
  std::size_t before = vt.keysLeft();
  const ProgramEnd last = run();
  EXPECT_EQ(last.reason, EndReason::EndKey) << "End must lead back out";
  EXPECT_LT(before - vt.keysLeft(), 10u);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".KV$") continue;
    ++files;
    std::array<unsigned char, kLoanFileSize> record{};
    EXPECT_EQ(readLoanFile(entry.path(), record), LoanFileRead::Ok) << entry.path();
  }
  RecordProperty("runs", runs);
  RecordProperty("loanFiles", static_cast<int>(files));
  std::cout << "random keys: " << runs << " program runs, " << files << " loan files saved\n";
}

}  // namespace
}  // namespace kv::worksheet
