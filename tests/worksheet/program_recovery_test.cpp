// The recovery file kept when the program is stopped, the notice at the next start, and the Esc delay setting.
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "recovery.hpp"
#include "report_loans.hpp"
#include "settings.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kv::worksheet {
namespace {

namespace fs = std::filesystem;

// A loan of 150,000.00 at 7.125% over 360 months. The step rate box is ticked so that a tick has
// to survive the file too.
Worksheet aLoan() {
  return testing::worksheetWith({"RECOVERED LOAN", "", "", 360, 0, 7125, 15000000, {box::kStepRate}});
}

// The word gives up letters as the number grows, which keeps the part before the dot within eight
// characters: RECOVER1, RECOVE10, RECOV999. 1000 has no name, and the empty result tells the
// caller to stop trying.
TEST(RecoveryFile, NamesAreEightCharactersAtMostAndEndAfterTheLast) {
  EXPECT_EQ(recoveryFileName(0), "RECOVER.KV$");
  EXPECT_EQ(recoveryFileName(1), "RECOVER1.KV$");
  EXPECT_EQ(recoveryFileName(9), "RECOVER9.KV$");
  EXPECT_EQ(recoveryFileName(10), "RECOVE10.KV$");
  EXPECT_EQ(recoveryFileName(999), "RECOV999.KV$");
  EXPECT_EQ(recoveryFileName(1000), "");
  for (int n : {0, 5, 42, 999}) {
    const std::string name = recoveryFileName(n);
    EXPECT_EQ(loanFileName(name.substr(0, name.size() - 4)).value_or(""), name) << "the window can retrieve it";
  }
}

// The recovery names carry no folder, so each test works inside a directory of its own. The
// process number keeps test processes running at the same time apart.
class RecoveryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kv-recovery-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The process must leave the folder before it is removed; otherwise the tests that follow
    // would run in a directory that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  static std::string contentsOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_, previous_;
};

TEST_F(RecoveryFolder, TheLoanGoesToTheFirstFreeNameAndTheNextStartIsToldOnce) {
  std::ofstream("RECOVER.KV$") << "a user's file";
  fs::create_symlink("nowhere", "RECOVER1.KV$");  // a dangling link is taken too
  const Worksheet sheet = aLoan();
  EXPECT_EQ(saveRecoveryLoan(sheet).value_or(""), "RECOVER2.KV$");
  EXPECT_EQ(contentsOf("RECOVER.KV$"), "a user's file");
  // Writing through the dangling link would have created its target, so the target's absence shows
  // the link was left alone.
  EXPECT_FALSE(fs::exists("nowhere"));
  LoanFile kept;
  ASSERT_EQ(readLoanFile("RECOVER2.KV$", kept), LoanFileRead::Ok);
  EXPECT_EQ(loanFileBytes(kept), loanFileBytes(loanFileOf(sheet)));

  EXPECT_EQ(takeRecoveryNotice(), "UNSAVED LOAN OF THE LAST RUN KEPT IN RECOVER2.KV$: RETRIEVE IT WITH F5");
  EXPECT_EQ(takeRecoveryNotice(), "") << "once";
}

// Two of these are no recovery names, one tries to leave the folder, and RECOVER.KV$ is well
// formed but no such file is there. The marker is removed each time, so a bad one is not read
// again at the next start.
TEST_F(RecoveryFolder, AMarkerThatNamesNoRecoveryFileSaysNothing) {
  for (const char* marker : {"SMITH.KV$\n", "RECOVER.KV$\n", "../etc/passwd\n", "\x1b[2J"}) {
    std::ofstream(std::string(kRecoveryMarker)) << marker;
    EXPECT_EQ(takeRecoveryNotice(), "") << marker;
    EXPECT_FALSE(fs::exists(std::string(kRecoveryMarker)));
  }
}

TEST_F(RecoveryFolder, AFolderThatCannotBeWrittenSavesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(saveRecoveryLoan(aLoan()).has_value());
  // Write permission must come back before TearDown, which could not delete the folder's contents
  // without it.
  fs::permissions(dir_, fs::perms::owner_all);
}

TEST(EscapeDelaySetting, WholeMillisecondsUpToAMinuteElseTheDefault) {
  using std::chrono::milliseconds;
  EXPECT_EQ(escapeDelayOf(nullptr), milliseconds(1000));
  EXPECT_EQ(escapeDelayOf(""), milliseconds(1000));
  EXPECT_EQ(escapeDelayOf("0"), milliseconds(0));
  EXPECT_EQ(escapeDelayOf("250"), milliseconds(250));
  EXPECT_EQ(escapeDelayOf("60000"), milliseconds(60000));
  // A value out of range is not cut to the nearest limit: 60001 gives the default of 1000, as does
  // a number too long for an integer.
  for (const char* bad : {"60001", "-5", "1.5", "300ms", " 300", "99999999999999999999"}) {
    EXPECT_EQ(escapeDelayOf(bad), milliseconds(1000)) << bad;
  }
}

}  // namespace
}  // namespace kv::worksheet
