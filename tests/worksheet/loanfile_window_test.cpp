// The retrieve/save window KVA001N driven by keys on the virtual terminal, with loan files in a scratch directory.
#include "file_window.hpp"
#include "loan_file.hpp"
#include "screens/kva001n.hpp"

#include "../fifo_guard.hpp"
#include "report_loans.hpp"
#include "screen/terminal.hpp"
#include "screen/virtual_terminal.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace kv::worksheet {
namespace {

namespace fs = std::filesystem;
namespace key = screen::key;
using namespace testing;
using Record = std::array<unsigned char, kLoanFileSize>;

// Types key scripts into a virtual terminal, runs the file window on a worksheet, then checks the
// screen text, the worksheet and the files on disk. Each test gets its own scratch directory as
// the current directory, because the window opens loan files relative to it. The worksheet and
// terminal belong to the fixture, so several window calls in one test see the changes of the
// earlier ones. A script either ends with the window left, which means the save or retrieve was
// done, or runs out of keys while the window still waits, which is how refusals, questions and
// errors show themselves. Worksheets are compared through their loan file records.
constexpr std::array<screen::KeyCode, 9> kExitKeys{key::kF1,  key::kF2,     key::kF3,  key::kF4,      key::kF5,
                                                   key::kF10, key::kPageUp, key::kEnd, key::kPageDown};

// A file that cannot be opened gives the same empty string as an empty file, so tests that care
// about existence also look at the directory.
std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The explicit size keeps zero bytes in the record, which a conversion from a C string would stop
// at.
std::string asText(const Record& r) { return std::string(reinterpret_cast<const char*>(r.data()), r.size()); }

// Fills the step and adjustable terms as well as the main fields, so a retrieve that dropped one
// group would show. The first test looks for the 7125 and for PRIME.
Worksheet savedLoan() {
  Worksheet sheet = worksheetWith({"SAVED LOAN", "SECOND LINE", "", 360, 0, 7125, 15000000, {box::kStepRate}});
  setSteps(sheet, {{6500, 12, 360, 'O'}, {7125, 348, 348, 'R'}});
  setAdjustable(sheet, {"PRIME", "123189", 9000, 1000, 1000, 12000, 1000, 6000, 6, 6, 6, 6, 500, 110, 11000});
  return sheet;
}

class LoanFileWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("kv-loanfile-" + std::to_string(::getpid()));
    // A run that was killed may have left a directory with the same process id behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the directory before it is deleted. A process standing in a deleted directory has no
    // current path, and the next SetUp would fail when asking for it.
    fs::current_path(previous_);
    // One test takes away write permission, and without it the files inside could not be removed.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }

  /// The window until it is left; false when it was still waiting for a key after `keys`.
  bool window(std::string_view keys) {
    // The keys are queued before the window opens. When the queue runs dry the terminal throws
    // InputClosed, which is what ends a window that is still waiting.
    vt.type(keys);
    Program program{screens, sheet, helpFile, settings};
    try {
      fileWindow(program);
    } catch (const screen::InputClosed&) {
      return false;
    }
    // Keys left over mean the window closed earlier than the script intended, so a true result
    // alone would hide a wrong path.
    EXPECT_EQ(vt.keysLeft(), 0u) << "the window was left before all keys were used";
    return true;
  }

  std::string messageLine(int line) const {
    // Message lines stand on every second row: 1 is row 17, 2 is row 19, 3 is row 21, with 50
    // columns read from column 16.
    std::string s = vt.textAt(17 + 2 * (line - 1), 16, 50);
    // On a blank line the search returns npos, and npos + 1 wraps to 0, so the whole string is
    // erased and the result is empty.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  // Lists one level, with hidden names, directories and links included, so a scratch file left by
  // a save shows up here as an extra name.
  std::set<std::string> filesHere() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  void writeFile(const std::string& name, std::string_view bytes) const {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the window runs. An existing file is truncated and keeps its mode.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // Must be declared before the screen service, which is built from it.
  screen::VirtualTerminal vt;
  screen::ScreenService screens{vt, kExitKeys};
  services::KeyedFile helpFile;
  Settings settings;
  Worksheet sheet = savedLoan();
  fs::path dir_, previous_;
};

TEST_F(LoanFileWindow, SaveThenRetrieveIntoAClearedWorksheet) {
  ASSERT_TRUE(window("LOAN1<Tab>S<Enter>"));
  EXPECT_EQ(filesHere(), std::set<std::string>{"LOAN1.KV$"});
  EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), asText(loanFileRecord(sheet)));

  // A copy, since the worksheet is about to be replaced and then filled again from the file.
  const Worksheet saved = sheet;
  sheet = worksheetWith({"", "", "", 0, 0, 0, 0});
  // Set after the save, to values that must survive the retrieve: the loan file does not bring
  // EQUAL terms back.
  setEqual(sheet, 9500, 25);
  ASSERT_TRUE(window("LOAN1<Tab>R<Enter>"));
  EXPECT_EQ(asText(loanFileRecord(sheet)), asText(loanFileRecord(saved)));
  EXPECT_TRUE(sheet.ticked(box::kStepRate));
  EXPECT_EQ(sheet.variableTerms.units(screens::kva001a::rateField(2)), 7125);
  EXPECT_EQ(sheet.adjustableTerms.field(screens::kva001b::kIndexUsed).substr(0, 5), "PRIME");
  EXPECT_EQ(sheet.equalTerms.units(eq::kQualifyingRate), 9500) << "the EQUAL terms stay as they were";
  EXPECT_EQ(sheet.equalTerms.units(eq::kPaymentChange), 25);
}

TEST_F(LoanFileWindow, TheNameUpToItsFirstBlankInCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"ABCDEFGH", "ABCDEFGH.KV$"}, {"AB CD", "AB.KV$"}, {"loan2", "LOAN2.KV$"}};
  for (const auto& [typed, file] : cases) {
    // Each round starts and ends with an empty directory, so the single name found must come from
    // this save.
    fs::remove(dir_ / file);
    ASSERT_TRUE(window(std::string(typed) + "<Tab>S<Enter>")) << typed;
    EXPECT_EQ(filesHere(), std::set<std::string>{file}) << typed;
    fs::remove(dir_ / file);
  }
}

TEST_F(LoanFileWindow, ABadNameOrFunctionDoesNothingAndTheWindowStays) {
  // In turn: a character not allowed in a name, no name, a name whose first blank comes before any
  // letter, no function, and a function followed by a blank.
  const char* scripts[] = {"A-B<Tab>S<Enter>", "<Tab>S<Enter>", " AB<Tab>S<Enter>", "LOAN1<Enter>",
                           "LOAN1<Tab>R<Tab><Tab> <Enter>"};
  for (const char* keys : scripts) {
    const std::string before = asText(loanFileRecord(sheet));
    // False here means that every key was taken and the window is still open.
    EXPECT_FALSE(window(keys)) << keys;
    EXPECT_TRUE(filesHere().empty()) << keys;
    EXPECT_EQ(asText(loanFileRecord(sheet)), before) << keys;
  }
}

TEST_F(LoanFileWindow, SavingOverAFileAsksFirstAndF5Replaces) {
  // An earlier loan with other contents, so that an unwanted overwrite changes the bytes compared
  // below.
  const std::string old = asText(loanFileRecord(worksheetWith({"OLD LOAN", "", "", 180, 0, 6000, 5000000})));
  writeFile("LOAN1.KV$", old);

  EXPECT_FALSE(window("LOAN1<Tab>S<Enter>"));
  EXPECT_EQ(messageLine(1), "FILE ALREADY EXISTS");
  EXPECT_EQ(messageLine(2), "PRESS  F5  TO OVERWRITE THE FILE");
  EXPECT_EQ(messageLine(3), "");
  EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), old);

  // Each call opens the window anew, so the script types the name and function again before the
  // second Enter.
  EXPECT_FALSE(window("LOAN1<Tab>S<Enter><Enter>")) << "Enter asks again";
  EXPECT_EQ(messageLine(1), "FILE ALREADY EXISTS");
  EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), old);

  ASSERT_TRUE(window("LOAN1<Tab>S<Enter><F5>"));
  EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), asText(loanFileRecord(sheet)));
  EXPECT_EQ(filesHere(), std::set<std::string>{"LOAN1.KV$"}) << "nothing left over beside it";
}

TEST_F(LoanFileWindow, F5OverwritesTheFileReportedEvenAfterTheNameChanged) {
  writeFile("LOAN1.KV$", "old");
  // After the question the cursor is back in the name, so OTHER covers the five letters of LOAN1.
  // F5 still writes LOAN1.KV$, and no OTHER.KV$ appears.
  ASSERT_TRUE(window("LOAN1<Tab>S<Enter>OTHER<F5>"));
  EXPECT_EQ(filesHere(), std::set<std::string>{"LOAN1.KV$"});
  EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), asText(loanFileRecord(sheet)));
}

TEST_F(LoanFileWindow, F5BeforeAnyFileWasReportedCarriesOutTheFunction) {
  // With no question pending, F5 does what Enter would do with the name and function typed.
  ASSERT_TRUE(window("NEW<Tab>S<F5>"));
  EXPECT_EQ(filesHere(), std::set<std::string>{"NEW.KV$"});
}

TEST_F(LoanFileWindow, AFileThatIsNotOneWellFormedRecordChangesNothing) {
  Record letters = loanFileRecord(savedLoan());
  letters[170] = 'A';  // the term in months
  Record box = loanFileRecord(savedLoan());
  box[200] = '1';
  Record laterVersion = loanFileRecord(savedLoan());
  laterVersion[0] = 200;  // 2.00
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""},
      {"short", asText(loanFileRecord(savedLoan())).substr(0, kLoanFileSize - 1)},
      {"long", asText(loanFileRecord(savedLoan())) + "\n"},
      {"letters", asText(letters)},
      {"box", asText(box)},
      {"laterVersion", asText(laterVersion)},
  };
  // Different from every record tried, so even a partly applied retrieve would alter the
  // worksheet's record.
  sheet = worksheetWith({"UNTOUCHED", "", "", 120, 0, 5000, 100000});
  setEqual(sheet, 7000, 13);
  const std::string before = asText(loanFileRecord(sheet));
  for (const auto& [name, bytes] : files) {
    writeFile("BAD.KV$", bytes);
    EXPECT_FALSE(window("BAD<Tab>R<Enter>")) << name;
    EXPECT_EQ(messageLine(1), "REQUESTED FILE CONTAINS INVALID DATA") << name;
    EXPECT_EQ(messageLine(2), "") << name;
    EXPECT_EQ(asText(loanFileRecord(sheet)), before) << name;
    EXPECT_EQ(contentsOf(dir_ / "BAD.KV$"), bytes) << name;
  }
}

TEST_F(LoanFileWindow, AfterAFailedRetrieveTheNextRetrieveOrSaveWorks) {
  writeFile("EMPTY.KV$", "");
  writeFile("GOOD.KV$", asText(loanFileRecord(savedLoan())));
  sheet = worksheetWith({"BEFORE", "", "", 120, 0, 5000, 100000});
  // The blank after GOOD wipes the last letter of EMPTY. Without it the field would read GOODY and
  // another file would be asked for.
  ASSERT_TRUE(window("EMPTY<Tab>R<Enter>GOOD <Tab>R<Enter>"));
  EXPECT_EQ(asText(loanFileRecord(sheet)), asText(loanFileRecord(savedLoan())));

  EXPECT_FALSE(window("MISSING<Tab>R<Enter>"));
  EXPECT_EQ(messageLine(1), "REQUESTED FILE WAS NOT FOUND");
  // The name stays in its field after the failed retrieve, so one Tab reaches the function and S
  // replaces R.
  ASSERT_TRUE(window("MISSING<Tab>R<Enter><Tab>S<Enter>"));
  EXPECT_TRUE(filesHere().count("MISSING.KV$"));
}

TEST_F(LoanFileWindow, AFileThatCannotBeCreatedIsReported) {
  // a directory that has gone refuses every new file, whoever asks
  const fs::path gone = dir_ / "gone";
  fs::create_directory(gone);
  fs::current_path(gone);
  fs::remove(gone);
  EXPECT_FALSE(window("LOAN1<Tab>S<Enter>"));
  EXPECT_EQ(messageLine(1), "ERROR OCCURRED TRYING TO CREATE THE FILE");
  EXPECT_EQ(messageLine(2), "DATA HAS *NOT* BEEN SAVED");
  fs::current_path(dir_);
}

TEST_F(LoanFileWindow, AWriteThatFailsLeavesTheEarlierFileAsItWas) {
  const std::string old = asText(loanFileRecord(worksheetWith({"OLD LOAN", "", "", 180, 0, 6000, 5000000})));
  writeFile("LOAN1.KV$", old);
  // files may grow to 100 bytes only: the record's write fails part way
  struct sigaction ignore {
  }, previous{};
  // Going past the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error the save can report.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Starts from the present limits so that the hard limit stays as it is. An ordinary user who
  // lowered the hard limit could not raise it again.
  limit = saved;
  limit.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // The result is kept and checked after the limit is restored, because a failure report may
  // itself be written to a file and would be cut off.
  const bool left = window("LOAN1<Tab>S<Enter><F5>");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(left);
  EXPECT_EQ(messageLine(1), "ERROR OCCURRED TRYING TO CREATE THE FILE");
  EXPECT_EQ(messageLine(2), "DATA HAS *NOT* BEEN SAVED");
  // The old record is longer than the 100 bytes allowed, so its survival shows that the failed
  // write did not go into this file.
  EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), old);
  EXPECT_EQ(filesHere(), std::set<std::string>{"LOAN1.KV$"}) << "no partial file left behind";
}

TEST_F(LoanFileWindow, ADirectoryThatCannotBeWrittenKeepsTheEarlierFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  writeFile("LOAN1.KV$", "old");
  // New names cannot be made in the directory, though LOAN1.KV$ itself could still be opened for
  // writing. The failure therefore shows that a save goes through a new file beside the old one.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(window("LOAN1<Tab>S<Enter><F5>"));
  EXPECT_EQ(messageLine(2), "DATA HAS *NOT* BEEN SAVED");
  EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), "old");
}

// What a retrieve and a save say of a name that is no file, and that a save never replaces it.
struct NotAFile {
  // As typed into the window; on disk it carries the ending .KV$.
  const char* name;
  const char* what;  // as the messages say it
};

TEST_F(LoanFileWindow, ANameThatIsNoFileIsSaidWhatItIsAndASaveToItTouchesNothing) {
  ::kv::testing::FifoGuard fifo(dir_ / "FIFO1.KV$");
  // The test means nothing without a real FIFO, since opening one that has no other end is what
  // could make the window hang.
  ASSERT_TRUE(fifo.made());
  fs::create_directory(dir_ / "FOLDER.KV$");
  fs::create_directory(dir_ / "pipes");
  ::kv::testing::FifoGuard farFifo(dir_ / "pipes/target");
  ASSERT_TRUE(farFifo.made());
  // A relative target is resolved from the directory holding the link, so this leads to the FIFO
  // in the subdirectory.
  fs::create_symlink("pipes/target", dir_ / "LFIFO.KV$");
  std::vector<NotAFile> cases{{"FIFO1", "A FIFO"}, {"FOLDER", "A DIRECTORY"}, {"LFIFO", "A FIFO"}};
  const bool root = ::geteuid() == 0;
  if (root) {
    // a null device of our own: were it replaced, only this scratch directory would suffer
    fs::create_directory(dir_ / "devs");
    ASSERT_EQ(::mknod((dir_ / "devs/mynull").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    fs::create_symlink("devs/mynull", dir_ / "LNULL.KV$");
    ASSERT_EQ(::mknod((dir_ / "DEVICE.KV$").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    cases.push_back({"LNULL", "A DEVICE"});
    cases.push_back({"DEVICE", "A DEVICE"});
  }
  const std::string before = asText(loanFileRecord(sheet));
  for (const NotAFile& c : cases) {
    const std::string name = c.name;
    EXPECT_FALSE(window(name + "<Tab>R<Enter>")) << name;
    // For FOLDER this reads REQUESTED FILE IS A DIRECTORY, NOT A REGULAR FILE, 49 characters,
    // which just fits the 50 that messageLine reads.
    EXPECT_EQ(messageLine(1), "REQUESTED FILE IS " + std::string(c.what) + ", NOT A REGULAR FILE") << name;
    EXPECT_EQ(asText(loanFileRecord(sheet)), before) << name;
    // the save fails at once, and F5 (which would overwrite a file reported) finds nothing to overwrite
    EXPECT_FALSE(window(name + "<Tab>S<Enter><F5>")) << name;
    EXPECT_EQ(messageLine(1), "ERROR OCCURRED TRYING TO CREATE THE FILE") << name;
    EXPECT_EQ(messageLine(2), "DATA HAS *NOT* BEEN SAVED") << name;
    EXPECT_EQ(messageLine(3), name + ".KV$ IS " + c.what + ", NOT A REGULAR FILE") << name;
  }
  // status follows links and is_symlink does not, so the next lines check both the far FIFO and
  // the link leading to it.
  EXPECT_EQ(fs::status(dir_ / "FIFO1.KV$").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status(dir_ / "pipes/target").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(dir_ / "LFIFO.KV$"));
  EXPECT_TRUE(fs::is_empty(dir_ / "FOLDER.KV$"));
  if (root) {
    EXPECT_EQ(fs::status(dir_ / "devs/mynull").type(), fs::file_type::character);
    EXPECT_EQ(fs::status(dir_ / "DEVICE.KV$").type(), fs::file_type::character);
    EXPECT_EQ(fs::directory_iterator(dir_ / "devs")->path().filename(), "mynull") << "no scratch file left";
  }
  EXPECT_FALSE(fifo.hadToUnblock()) << "the retrieve or save waited on the FIFO";
  EXPECT_FALSE(farFifo.hadToUnblock()) << "the retrieve or save waited on the linked FIFO";
  // Stands at the end so that the FIFO and directory cases have already run; a failure recorded
  // above still fails the test.
  if (!root) GTEST_SKIP() << "devices are made with mknod only when the test runs as root";
}

TEST_F(LoanFileWindow, AFileThatCannotBeReadIsSaidToBeUnreadable) {
  writeFile("LOCKED.KV$", asText(loanFileRecord(savedLoan())));
  // No permission for anyone, the owner included, so an ordinary user running the test is refused
  // as well.
  fs::permissions(dir_ / "LOCKED.KV$", fs::perms::none);
  const std::string before = asText(loanFileRecord(sheet));
  // root reads any file: the retrieve is made by a child that has given up root, as a user would be
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to go first, because after setuid the process no longer has the right to
    // change it. A process that is not root skips both calls and runs as it is.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // The child works on its own copy of the worksheet, so the comparison has to be made here and
    // reported through the exit code. It ends with _exit so that TearDown does not run twice and
    // delete the directory under the parent.
    const bool left = window("LOCKED<Tab>R<Enter>");
    const bool said = messageLine(1) == "REQUESTED FILE CANNOT BE READ" && messageLine(2) == "PERMISSION DENIED";
    ::_exit(!left && said && asText(loanFileRecord(sheet)) == before ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the retrieve did not say that the file cannot be read (3: no other user)";
}

TEST_F(LoanFileWindow, AKilledSavesScratchFileIsRemovedByTheNextSaveWhenItsProcessHasGone) {
  // a process id that has certainly ended: a child that has been waited for
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  // Until it is waited for, an ended child still holds its process id and would pass for a running
  // process.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
  // Each of these departs from a stale scratch name in one respect: a living process, an extra
  // ending, a name that is no loan file, a counter that is no number, or no leading dot.
  const std::set<std::string> kept{
      "." + std::string("LOAN1.KV$.") + alive + "-0.tmp",  // a save still running elsewhere
      ".LOAN1.KV$." + dead + "-0.tmp.bak",                 // not the pattern
      ".notes.txt." + dead + "-0.tmp",                     // not a loan file's
      ".LOAN1.KV$." + dead + "-x.tmp",
      "LOAN1.KV$." + dead + "-0.tmp",
  };
  // The full pattern is a dot, the loan file's name, a dot, the process id, a hyphen, a number and
  // .tmp. Neither file belongs to LOAN2, so a save clears up after other loans too.
  const std::set<std::string> stale{".LOAN1.KV$." + dead + "-0.tmp", ".OTHER.KV$." + dead + "-12.tmp"};
  for (const auto& name : kept) writeFile(name, "kept");
  for (const auto& name : stale) writeFile(name, "stale");
  ASSERT_TRUE(window("LOAN2<Tab>S<Enter>"));
  std::set<std::string> expected = kept;
  expected.insert("LOAN2.KV$");
  EXPECT_EQ(filesHere(), expected);
}

TEST_F(LoanFileWindow, ASaveOverAFileKeepsItsPermissionBitsAndOwner) {
  // The modes are 0600, 0640 and 0444. The last gives nobody write permission, yet the save must
  // still replace the file and hand the mode on.
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                               fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read}) {
    writeFile("LOAN1.KV$", "old");
    fs::permissions(dir_ / "LOAN1.KV$", mode);
    ASSERT_TRUE(window("LOAN1<Tab>S<Enter><F5>"));
    EXPECT_EQ(contentsOf(dir_ / "LOAN1.KV$"), asText(loanFileRecord(sheet)));
    EXPECT_EQ(fs::status(dir_ / "LOAN1.KV$").permissions(), mode) << static_cast<int>(mode);
    // The next round needs a newly made file; writing over one that is read-only would fail for an
    // ordinary user.
    fs::remove(dir_ / "LOAN1.KV$");
  }
  // a new file has the usual mode, whatever the last file saved had
  ASSERT_TRUE(window("NEW<Tab>S<Enter>"));
  // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the new
  // file is expected to have 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(dir_ / "NEW.KV$").permissions()), 0666 & ~mask);

  if (::geteuid() != 0) GTEST_SKIP() << "only root may give the new file another user's ownership";
  writeFile("THEIRS.KV$", "old");
  // Ids unlike those of root, which runs this part, so a replacement left with its creator's
  // ownership would be noticed.
  ASSERT_EQ(::chown((dir_ / "THEIRS.KV$").c_str(), 4321, 4322), 0);
  ASSERT_TRUE(window("THEIRS<Tab>S<Enter><F5>"));
  struct stat info {};
  ASSERT_EQ(::stat((dir_ / "THEIRS.KV$").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
}

TEST_F(LoanFileWindow, ASaveToALinkWritesTheFileItPointsToAndTheLinkStays) {
  fs::create_directory(dir_ / "kept");
  writeFile("kept/REAL.KV$", "old");
  fs::permissions(dir_ / "kept/REAL.KV$", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("kept/REAL.KV$", dir_ / "LINK.KV$");
  fs::create_symlink(dir_ / "LINK.KV$", dir_ / "CHAIN.KV$");  // a link to a link, by an absolute path
  fs::create_symlink("kept/NEW.KV$", dir_ / "DANGLING.KV$");
  for (const char* name : {"LINK", "CHAIN"}) {
    ASSERT_TRUE(window(std::string(name) + "<Tab>S<Enter><F5>")) << name;
    EXPECT_TRUE(fs::is_symlink(dir_ / (std::string(name) + ".KV$"))) << name;
    EXPECT_EQ(contentsOf(dir_ / "kept/REAL.KV$"), asText(loanFileRecord(sheet))) << name;
    EXPECT_EQ(fs::status(dir_ / "kept/REAL.KV$").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Puts the old bytes back so that the save through the next link has to prove itself; the mode
    // stays, since the file is truncated and not made anew.
    writeFile("kept/REAL.KV$", "old");
  }
  // a link that points nowhere asks as an existing name does, then makes the file it names
  EXPECT_FALSE(window("DANGLING<Tab>S<Enter>"));
  EXPECT_EQ(messageLine(1), "FILE ALREADY EXISTS");
  ASSERT_TRUE(window("DANGLING<Tab>S<Enter><F5>"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "DANGLING.KV$"));
  EXPECT_EQ(contentsOf(dir_ / "kept/NEW.KV$"), asText(loanFileRecord(sheet)));
  // The directory is listed without its contents, which is why kept is read separately below.
  EXPECT_EQ(filesHere(), (std::set<std::string>{"CHAIN.KV$", "DANGLING.KV$", "LINK.KV$", "kept"}));
  std::set<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir_ / "kept")) kept.insert(entry.path().filename().string());
  EXPECT_EQ(kept, (std::set<std::string>{"NEW.KV$", "REAL.KV$"})) << "no scratch file left beside the targets";
}

// A points to B and B to A, so following them has no end. The save must give up with the usual
// error and leave both links in place.
TEST_F(LoanFileWindow, ALinkThatGoesRoundInACircleIsAFailedSave) {
  fs::create_symlink("B.KV$", dir_ / "A.KV$");
  fs::create_symlink("A.KV$", dir_ / "B.KV$");
  EXPECT_FALSE(window("A<Tab>S<Enter><F5>"));
  EXPECT_EQ(messageLine(1), "ERROR OCCURRED TRYING TO CREATE THE FILE");
  EXPECT_EQ(messageLine(2), "DATA HAS *NOT* BEEN SAVED");
  EXPECT_TRUE(fs::is_symlink(dir_ / "A.KV$"));
  EXPECT_EQ(filesHere(), (std::set<std::string>{"A.KV$", "B.KV$"}));
}

TEST_F(LoanFileWindow, TheWindowOverTheEntryScreen) {
  // No Enter is typed, so the window is still on the screen when its text is read.
  EXPECT_FALSE(window("LOAN1"));
  EXPECT_EQ(vt.textAt(8, 27, 32), "RETRIEVE/SAVE AMORT INFORMATION ");
  EXPECT_EQ(vt.textAt(11, 32, 19), "File Name: LOAN1   ");
  EXPECT_EQ(vt.textAt(13, 33, 30), "Function:" + std::string(9, ' ') + "R = Retrieve");
  EXPECT_EQ(vt.textAt(14, 51, 8), "S = Save");
  // Lengths count screen cells, not bytes: the corner is one cell though it takes several bytes in
  // UTF-8.
  EXPECT_EQ(vt.textAt(7, 5, 1), "╔");
  EXPECT_EQ(vt.textAt(23, 76, 1), "╝");
  EXPECT_EQ(vt.textAt(24, 21, 60), std::string(60, ' '));
  EXPECT_EQ(sheet.help.screenCode, 'N');
}

TEST_F(LoanFileWindow, ASaveOrRetrieveSaysSoOnTheEntryScreenAndCountsAsSaved) {
  // Sets the state that later changes are measured against; the new description then makes the
  // loan count as unsaved.
  markLoanSaved(sheet);
  sheet.entry.setField(screens::kva001::kDescription1, "CHANGED");
  ASSERT_TRUE(hasUnsavedLoan(sheet));
  ASSERT_TRUE(window("LOAN1<Tab>S<Enter>"));
  EXPECT_EQ(sheet.entry.messageText.substr(0, 23), "LOAN SAVED TO LOAN1.KV$");
  EXPECT_FALSE(hasUnsavedLoan(sheet));
  sheet.entry.setField(screens::kva001::kDescription1, "CHANGED AGAIN");
  // a loan changed since it was saved is retrieved over at the second asking only
  ASSERT_FALSE(window("loan1<Tab>R<Enter>"));
  EXPECT_EQ(vt.textAt(17, 16, 38), "LOAN NOT SAVED: RETRIEVING REPLACES IT");
  EXPECT_EQ(vt.textAt(19, 16, 39), "PRESS  F5  TO RETRIEVE LOAN1.KV$ ANYWAY");
  ASSERT_TRUE(window("loan1<Tab>R<Enter><F5>"));
  EXPECT_EQ(sheet.entry.messageText.substr(0, 29), "LOAN RETRIEVED FROM LOAN1.KV$");
  EXPECT_FALSE(hasUnsavedLoan(sheet));
  EXPECT_EQ(sheet.entry.field(screens::kva001::kDescription1).substr(0, 8), "CHANGED ");
}

TEST_F(LoanFileWindow, ListsTheLoanFilesNewestFirstAndUpAndDownPickOne) {
  const auto at = fs::file_time_type::clock::now();
  // The numbers are ages in hours. The names that must not be listed are the newest, so any that
  // slipped in would push NEW off the top row.
  for (const auto& [name, age] : std::vector<std::pair<std::string, int>>{{"OLD.KV$", 30},
                                                                          {"NEW.KV$", 10},
                                                                          {"MIDDLE.KV$", 20},
                                                                          {"lower.KV$", 1},
                                                                          {"TOOLONGNAME.KV$", 1},
                                                                          {"NOTLOAN.TXT", 1}}) {
    writeFile(name, "x");
    // Files written one after another could have nearly equal times, so the order is fixed by
    // setting them.
    fs::last_write_time(dir_ / name, at - std::chrono::hours(age));
  }
  fs::create_directory(dir_ / "DIR.KV$");
  EXPECT_FALSE(window(""));
  // Nine cells for an entry: one for the mark of the picked file, then eight for the name.
  EXPECT_EQ(vt.textAt(10, 7, 9), " NEW     ");
  EXPECT_EQ(vt.textAt(11, 7, 9), " MIDDLE  ");
  EXPECT_EQ(vt.textAt(12, 7, 9), " OLD     ");
  EXPECT_EQ(vt.textAt(13, 7, 9), std::string(9, ' ')) << "only loan files a name can reach, and no directory";
  EXPECT_FALSE(window("<Down><Down>"));
  EXPECT_EQ(vt.textAt(11, 7, 9), ">MIDDLE  ");
  // The picked name is also put into the name field, which starts at column 43, so it can be used
  // without typing.
  EXPECT_EQ(vt.textAt(11, 43, 8), "MIDDLE  ");
  // Down past the last file stays on it; Up goes back one
  ASSERT_TRUE(window("<Down><Down><Down><Down><Up><Tab>S<Enter><F5>"));
  // It held a single byte before, so a full record's size shows that this file was the one
  // written.
  EXPECT_EQ(contentsOf(dir_ / "MIDDLE.KV$").size(), kLoanFileSize);
}

TEST_F(LoanFileWindow, WithNoLoanFilesTheListSaysSoAndDownGoesToTheFunction) {
  // With nothing to pick, Down acts as a move to the next field, and the S typed after it lands in
  // the function and not in the name.
  EXPECT_FALSE(window("<Down>S"));
  EXPECT_EQ(vt.textAt(10, 7, 9), " (NONE)  ");
  EXPECT_EQ(vt.textAt(13, 43, 1), "S") << "Down moved to the function field";
}

}  // namespace
}  // namespace kv::worksheet
