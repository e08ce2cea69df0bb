/*
 * Runs the factor service against real keyed files on disk. The base fixture writes three records
 * into a fresh directory; a test builds a request, hands it to serveGpmRequest, and reads the
 * payment, status and term back out of the same bytes, which the service changes in place. The
 * records reach the service either through a locator that returns a path or through a read
 * function over FactorFileCache, which looks through directories in order and holds what it
 * loaded. The last fixture covers checkFactorFile and moves the process into another current
 * directory for the length of each test.
 */
#include "services/factor_file.hpp"
#include "services/factor_record.hpp"
#include "services/gpm_service.hpp"
#include "services/keyed_file_writer.hpp"

#include "../fifo_guard.hpp"
#include "gpm_request_builder.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include <fstream>
#include <string>

namespace kv::services {
namespace {

using testing::gpmRequest;
using testing::resultOf;
using testing::statusOf;
using testing::termOf;

namespace fr = factor_record;

// Files written with these two lengths are the ones the service accepts; a file with other lengths
// is refused as unreadable.
constexpr KeyedLayout kFactorLayout{fr::kSize, fr::kKeyLength};

/// A record whose year y factor is base + 111 y (in units of 10^-7), so that each year is told apart.
std::array<unsigned char, fr::kSize> factorRecord(std::string_view code, std::int64_t rate, std::int64_t term,
                                                  std::int64_t base) {
  std::array<unsigned char, fr::kSize> bytes{};
  const Bytes r{bytes};
  writeText(r, fr::planCode, code);
  write(r, fr::noteRate, decltype(fr::noteRate)::Value::fromUnits(rate));
  write(r, fr::termMonths, decltype(fr::termMonths)::Value::fromUnits(term));
  // Years count from 1. With base 87000, year 1 gets 87111 (a factor of 0.0087111) and year 6 gets
  // 87666.
  for (std::size_t year = 1; year <= fr::kYears; ++year) {
    write(r, fr::kYearRows.at(year, fr::factor), fr::Factor::fromUnits(base + 111 * static_cast<std::int64_t>(year)));
  }
  writeText(r, fr::unused, "");
  return bytes;
}

// Plan 11 has a 360 and a 180 month record with different factors, while plan 14 has only 360
// months, so the payment shows which record was matched.
class FactorFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // TempDir leaves its path empty when the directory could not be made; file() would then be a
    // relative name in the current directory.
    ASSERT_FALSE(dir_.path().empty());
    KeyedFileWriter writer(kFactorLayout);
    ASSERT_EQ(writer.add(factorRecord("11", 10000, 360, 87000)), FileStatus::Ok);
    ASSERT_EQ(writer.add(factorRecord("11", 10000, 180, 107000)), FileStatus::Ok);
    ASSERT_EQ(writer.add(factorRecord("14", 10000, 360, 80000)), FileStatus::Ok);
    ASSERT_EQ(writer.write(file()), FileStatus::Ok);
  }

  std::filesystem::path file() const { return dir_.path() / fr::kFileName; }
  // The path is captured by value, so the locator keeps naming the same file whatever happens to
  // the fixture.
  FactorFileLocator locator() const {
    return [path = file()] { return path; };
  }

  testing::TempDir dir_;
};

// Rates are in thousandths, as gpmRequest takes them, so 10000 is 10.000. Code, year and term are
// raw characters that go into the request unconverted.
struct FileCase {
  const char* id;
  const char* code;
  const char* year;
  std::int64_t rate;
  const char* term;
  std::int64_t expectedCents;  // floor(12345678 x factor / 10^7) + 1
  char expectedStatus;
  // The term field after the call, which can differ from the term asked: a 240 month request
  // served from the 360 month record comes back with 360.
  const char* expectedTerm;
};
// GoogleTest finds this by argument-dependent lookup and prints the id in place of the struct's
// raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.id; }

// An amount in cents that leaves a fraction to round. For plan 11 in year 1, 12345678 x 87111 /
// 10^7 is 107544.4, so the payment is 107545; with the 180 month factor 107111 it is 132235.8, so
// 132236.
constexpr std::int64_t kAmount = 12345678;

// The last three rows each miss on one part of the key: a rate, a plan, and a term that another
// plan has. A miss gives payment 0 and status 1, and leaves the term as it was asked.
constexpr FileCase kFileCases[] = {
    {"plan1year1", "11", "01", 10000, "360", 107545, ' ', "360"},
    {"plan1year6", "11", "06", 10000, "360", 108230, ' ', "360"},
    {"plan4year11", "14", "11", 10000, "360", 100273, ' ', "360"},
    {"term180", "11", "01", 10000, "180", 132236, ' ', "180"},
    {"term240ReadsThe360Record", "11", "01", 10000, "240", 107545, ' ', "360"},
    {"negativeRateKeysItsDigits", "11", "01", -10000, "360", 107545, ' ', "360"},
    {"rateOffTheFile", "11", "01", 10125, "360", 0, '1', "360"},
    {"planLeftOut", "18", "01", 10000, "360", 0, '1', "360"},
    {"termNotInFile", "14", "01", 10000, "180", 0, '1', "180"},
};

class FactorFileCases : public FactorFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FactorFileCases, PaymentAndStatus) {
  const FileCase& c = GetParam();
  auto request = gpmRequest(c.code, c.year, kAmount, c.rate, c.term);
  // The service rewrites the request itself, so the three checks below read its answer from the
  // bytes that carried the question.
  serveGpmRequest(request, locator());
  EXPECT_EQ(resultOf(request), c.expectedCents) << c.id;
  EXPECT_EQ(statusOf(request), c.expectedStatus) << c.id;
  EXPECT_EQ(termOf(request), c.expectedTerm) << c.id;
}

// The id becomes part of the test name, so each one has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FactorFileCases, ::testing::ValuesIn(kFileCases),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_F(FactorFile, MissingFileIsTheLogicErrorStatus) {
  auto request = gpmRequest("11", "01", kAmount, 10000, "360");
  serveGpmRequest(request, [this] { return dir_.path() / "absent"; });
  // gpmRequest puts a stale payment of 99999 and status X into the request, so a zero here was
  // written by this call.
  EXPECT_EQ(resultOf(request), 0);
  EXPECT_EQ(statusOf(request), gpm_request::kFactorLogicError);
}

// A file that is there but cannot be used is told apart from one that is not there.
TEST_F(FactorFile, TruncatedFileIsAReadFailure) {
  // One byte short is enough: the header still promises more record bytes than the file holds.
  std::filesystem::resize_file(file(), std::filesystem::file_size(file()) - 1);
  auto request = gpmRequest("11", "01", kAmount, 10000, "360");
  serveGpmRequest(request, locator());
  EXPECT_EQ(resultOf(request), 0);
  EXPECT_EQ(statusOf(request), gpm_request::kFactorReadFailed);
}

TEST_F(FactorFile, FileOfAnotherLayoutIsAReadFailure) {
  // A well-formed file, but with 65-byte records and 5-byte keys, written over the factor file. It
  // is the layout that must be refused, not the contents.
  KeyedFileWriter help(KeyedLayout{65, 5});
  ASSERT_EQ(help.add(std::array<unsigned char, 65>{}), FileStatus::Ok);
  ASSERT_EQ(help.write(file()), FileStatus::Ok);
  auto request = gpmRequest("11", "01", kAmount, 10000, "360");
  serveGpmRequest(request, locator());
  EXPECT_EQ(resultOf(request), 0);
  EXPECT_EQ(statusOf(request), gpm_request::kFactorReadFailed);
}

TEST_F(FactorFile, FactorThatIsNotPackedIsAReadFailure) {
  // The writer takes the record as it is and stores a checksum that matches it, so the file opens
  // normally and the fault shows only when the factor is decoded.
  auto bad = factorRecord("12", 10000, 360, 87000);
  bytesOf(Bytes{bad}, fr::kYearRows.at(2, fr::factor).info)[3] = 0x12;  // a digit where the sign belongs
  KeyedFileWriter writer(kFactorLayout);
  ASSERT_EQ(writer.add(bad), FileStatus::Ok);
  ASSERT_EQ(writer.write(file()), FileStatus::Ok);

  auto year2 = gpmRequest("12", "02", kAmount, 10000, "360");
  serveGpmRequest(year2, locator());
  EXPECT_EQ(resultOf(year2), 0);
  EXPECT_EQ(statusOf(year2), gpm_request::kFactorReadFailed);

  // The same record still serves year 1, because only the factor of the year asked for has to be
  // valid.
  auto year1 = gpmRequest("12", "01", kAmount, 10000, "360");
  serveGpmRequest(year1, locator());
  EXPECT_EQ(resultOf(year1), 107545);
  EXPECT_EQ(statusOf(year1), gpm_request::kFactorFound);
}

// The factor service as its module serves it: the file found in the first directory, held while unchanged.
class HeldFactorFile : public FactorFile {
 protected:
  // Returns the payment and leaves the status in status_, so a test can check either after one
  // call. Each call goes through the same cache_, which is what lets the tests see whether records
  // were held or read again.
  std::int64_t yearOne(std::string_view term = "360") {
    auto request = gpmRequest("11", "01", kAmount, 10000, term);
    serveGpmRequest(request, [this](ConstBytes key, Bytes record) { return cache_.read(key, record); });
    status_ = statusOf(request);
    return resultOf(request);
  }
  // Writes a file with a single plan 11 record. It returns void because the ASSERT macros need
  // that, and a failed assertion leaves only this helper, not the test that called it.
  void writeFactors(const std::filesystem::path& path, std::int64_t base) {
    KeyedFileWriter writer(kFactorLayout);
    ASSERT_EQ(writer.add(factorRecord("11", 10000, 360, base)), FileStatus::Ok);
    ASSERT_EQ(writer.write(path), FileStatus::Ok);
  }

  testing::TempDir current_;
  // Members are built in the order declared: current_ must come before this array, and the array
  // before cache_, which is constructed from it. dir_ belongs to the base class and exists
  // already.
  std::array<std::filesystem::path, 2> directories_{current_.path(), dir_.path()};
  FactorFileCache cache_{directories_};
  char status_ = '?';
};

TEST_F(HeldFactorFile, IsReadOnceAndKeptWhileTheFileIsUnchanged) {
  EXPECT_EQ(yearOne(), 107545);
  EXPECT_EQ(yearOne("180"), 132236);
  // other factors written in place, the modification time put back: still the records read first
  struct stat before {};
  // Both times are kept so that they can be put back after the contents have changed.
  ASSERT_EQ(::stat(file().c_str(), &before), 0);
  {
    // the same records but one, with its checksum, written over the same file
    KeyedFileWriter writer(kFactorLayout);
    ASSERT_EQ(writer.add(factorRecord("11", 10000, 360, 97000)), FileStatus::Ok);
    ASSERT_EQ(writer.add(factorRecord("11", 10000, 180, 107000)), FileStatus::Ok);
    ASSERT_EQ(writer.add(factorRecord("14", 10000, 360, 80000)), FileStatus::Ok);
    // Written under another name first, then copied byte by byte over the original, so the factor
    // file stays the same file with the same size.
    ASSERT_EQ(writer.write(dir_.path() / "other"), FileStatus::Ok);
    std::ifstream in(dir_.path() / "other", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_EQ(bytes.str().size(), std::filesystem::file_size(file()));
    // Opening for input and output neither truncates nor replaces the file. The stream closes at
    // the end of this block, before the times are set; a later flush would move the modification
    // time again.
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    f << bytes.str();
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file().c_str(), times, 0), 0);
  EXPECT_EQ(yearOne(), 107545) << "the file was read again although it looked unchanged";
  // a new modification time is a new file
  const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 10, before.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file().c_str(), later, 0), 0);
  // Base 97000 makes the year 1 factor 97111, and 12345678 x 97111 / 10^7 is 119890.1, so 119891
  // proves the new contents were loaded.
  EXPECT_EQ(yearOne(), 119891);
  EXPECT_EQ(status_, gpm_request::kFactorFound);
}

TEST_F(HeldFactorFile, CurrentDirectoryFirstAndAnythingButARegularFileThereIsPassedOver) {
  ::kv::testing::FifoGuard fifo(current_.path() / fr::kFileName);
  // Without a FIFO in the first directory, the look-up below would pass without testing anything.
  ASSERT_TRUE(fifo.made());
  EXPECT_EQ(yearOne(), 107545) << "the file beside the module";
  EXPECT_FALSE(fifo.hadToUnblock()) << "the look-up waited on the FIFO";
  std::filesystem::remove(current_.path() / fr::kFileName);
  // The other directory's file is held and unchanged by now, yet a file that turns up in the first
  // directory must take over.
  writeFactors(current_.path() / fr::kFileName, 97000);
  EXPECT_EQ(yearOne(), 119891) << "the file in the current directory";
  std::filesystem::remove(current_.path() / fr::kFileName);
  EXPECT_EQ(yearOne(), 107545) << "beside the module again";
}

TEST_F(HeldFactorFile, MissingAndDamagedAreToldApartAndADamagedFileMendedIsReadAgain) {
  std::filesystem::resize_file(file(), std::filesystem::file_size(file()) - 1);
  EXPECT_EQ(yearOne(), 0);
  EXPECT_EQ(status_, gpm_request::kFactorReadFailed);
  // The failure must not be remembered: once the file is whole again, the next request has to load
  // it.
  writeFactors(file(), 87000);
  EXPECT_EQ(yearOne(), 107545);
  std::filesystem::remove(file());
  // Records held from the last good read must not outlive the file they came from.
  EXPECT_EQ(yearOne(), 0);
  EXPECT_EQ(status_, gpm_request::kFactorLogicError);
}

TEST(AsksLaterYearOf, OnlyAHigherYearOfTheSameLoanContinuesIt) {
  const auto served = gpmRequest("11", "03", kAmount, 10000, "360");
  struct Case {
    const char* id;
    testing::GpmBytes request;
    bool continues;
  };
  // The four rows for another plan, amount, rate or term all ask for year 4, a later year than the
  // one served, so the changed field alone makes the answer false.
  const Case cases[] = {
      {"nextYear", gpmRequest("11", "04", kAmount, 10000, "360"), true},
      {"yearsLater", gpmRequest("11", "11", kAmount, 10000, "360"), true},
      {"sameYear", gpmRequest("11", "03", kAmount, 10000, "360"), false},
      {"firstYearAgain", gpmRequest("11", "01", kAmount, 10000, "360"), false},
      {"otherPlan", gpmRequest("12", "04", kAmount, 10000, "360"), false},
      {"otherAmount", gpmRequest("11", "04", kAmount + 1, 10000, "360"), false},
      {"otherRate", gpmRequest("11", "04", kAmount, 10125, "360"), false},
      {"otherTerm", gpmRequest("11", "04", kAmount, 10000, "180"), false},
      {"yearNotDigits", gpmRequest("11", "0x", kAmount, 10000, "360"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(asksLaterYearOf(c.request, served), c.continues) << c.id;
  EXPECT_FALSE(asksLaterYearOf(served, testing::GpmBytes{})) << "nothing served before";
}

// The check a caller makes when a graduated loan got no payment, from the current directory as the service.
class FactorFileCheckTest : public FactorFile {
 protected:
  void SetUp() override {
    // The base set-up writes the good file into dir_, which plays the service's directory;
    // current_ starts empty.
    FactorFile::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(current_.path());
  }
  // Runs before the members are destroyed, so the process has left current_ by the time that
  // directory is removed.
  void TearDown() override { std::filesystem::current_path(previous_); }
  testing::TempDir current_;
  std::filesystem::path previous_;
};

TEST_F(FactorFileCheckTest, NamesTheFileAndWhetherItIsMissingOrDamaged) {
  FactorFileCheck check = checkFactorFile(dir_.path());
  EXPECT_EQ(check.state, FactorFileState::Usable);
  EXPECT_EQ(check.path, file());

  // The temporary stream is flushed and closed at the end of this statement, so the check sees the
  // whole text. A damaged regular file is reported, not passed over for the good one beside the
  // service.
  std::ofstream(current_.path() / fr::kFileName) << "KVKEYED1 not a factor file";
  check = checkFactorFile(dir_.path());
  EXPECT_EQ(check.state, FactorFileState::Damaged);
  EXPECT_EQ(check.path, current_.path() / fr::kFileName) << "the file in the current directory is the one read";

  std::filesystem::remove(current_.path() / fr::kFileName);
  std::filesystem::remove(file());
  check = checkFactorFile(dir_.path());
  EXPECT_EQ(check.state, FactorFileState::Missing);
  EXPECT_EQ(check.path, file()) << "a missing file is named where it belongs, beside the service";
}

// The exit status of `run` in a child that has given up root (root opens any file), as a user's would be.
int asAnotherUser(const std::function<int()>& run) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // When the test is not run as root, nothing is dropped.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    ::_exit(run());
  }
  int status = 0;
  // A child that was killed by a signal gives -1, which no callback below returns, so a crash is
  // not taken for a result.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(FactorFileCheckTest, OneHereThatCannotBeReadIsPassedOverAndNamedWhenThereIsNoOther) {
  namespace fs = std::filesystem;
  // mkdtemp makes directories that only their owner can enter, so both are opened up for the other
  // user to reach the files.
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                         fs::perms::others_exec;
  fs::permissions(current_.path(), open);
  fs::permissions(dir_.path(), open);
  fs::copy_file(file(), current_.path() / fr::kFileName);
  // No permission bits at all, so the owner is refused as well when the test does not run as root.
  fs::permissions(current_.path() / fr::kFileName, fs::perms::none);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::others_read);
  // Expectations that fail in the child would be lost with its memory, so each outcome comes back
  // as an exit status.
  const int passedOver = asAnotherUser([this] {
    if (::access(fr::kFileName.data(), R_OK) == 0) return 1;
    const std::array<fs::path, 2> places{fs::path("."), dir_.path()};
    FactorFileCache cache(places);
    auto request = gpmRequest("11", "01", kAmount, 10000, "360");
    serveGpmRequest(request, [&cache](ConstBytes key, Bytes record) { return cache.read(key, record); });
    // Both files hold the same factors, so the payment alone does not tell them apart; the access
    // check above shows the first could not have been the source.
    if (resultOf(request) != 107545) return 2;
    return checkFactorFile(dir_.path()).state == FactorFileState::Usable ? 0 : 3;
  });
  EXPECT_EQ(passedOver, 0) << "1: readable after all; 2: the file beside the service was not read; 3: not usable";

  // Now neither file can be read, and the one in the current directory, which is looked at first,
  // is the one to be named.
  fs::permissions(file(), fs::perms::none);
  const int named = asAnotherUser([this] {
    const FactorFileCheck check = checkFactorFile(dir_.path());
    if (check.state != FactorFileState::Unreadable) return 1;
    return check.path == current_.path() / fr::kFileName ? 0 : 2;
  });
  EXPECT_EQ(named, 0) << "1: not said to be unreadable; 2: not the file here that was named";
}

}  // namespace
}  // namespace kv::services
