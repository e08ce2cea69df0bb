// The files kvcalc reads and writes when they are not what they seem: FIFOs, directories and devices, a
// file-size limit, a factor file that is damaged or missing.
#include "../fifo_guard.hpp"
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace kv::kvcalc::testing {
namespace {

namespace fs = std::filesystem;

// The rate's value sits at index 3, which the off-grid rate test overwrites, so a new argument
// must not go before it.
const std::vector<std::string> kGraduated{"--amount", "100000", "--rate", "10", "--term", "360", "--type", "gpm1"};

TEST(KvcalcFiles, ALoanFileThatIsNotARegularFileIsSaidWhatItIs) {
  const services::testing::TempDir dir;
  ::kv::testing::FifoGuard fifo(dir.path() / "PIPE.KV$");
  ASSERT_TRUE(fifo.made());
  fs::create_directory(dir.path() / "FOLDER.KV$");
  fs::create_symlink("PIPE.KV$", dir.path() / "LINK.KV$");
  const std::pair<fs::path, const char*> cases[] = {{dir.path() / "PIPE.KV$", "a FIFO"},
                                                    {dir.path() / "LINK.KV$", "a FIFO"},
                                                    {dir.path() / "FOLDER.KV$", "a directory"},
                                                    {"/dev/zero", "a device"}};
  for (const auto& [path, what] : cases) {
    const ToolRun run = runKvcalc({"--loan", path.string()});
    EXPECT_EQ(run.status, 2) << path;
    EXPECT_EQ(run.err, "kvcalc: " + path.string() + ": is " + what + ", not a regular file\n") << path;
  }
  const ToolRun missing = runKvcalc({"--loan", (dir.path() / "NONE.KV$").string()});
  EXPECT_EQ(missing.err,
            "kvcalc: " + (dir.path() / "NONE.KV$").string() + ": cannot be read (No such file or directory)\n");
  // a batch line naming the FIFO
  std::ofstream(dir.path() / "loans.csv") << "loan\nPIPE\n";
  const ToolRun batch = runKvcalc({"--batch", "loans.csv"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(batch.status, 2);
  EXPECT_EQ(linesOf(batch.out).back(), "2,,,,,,\"PIPE.KV$: is a FIFO, not a regular file\",,,");
  EXPECT_FALSE(fifo.hadToUnblock()) << "kvcalc waited for a writer of the FIFO";
}

TEST(KvcalcFiles, ABatchFileThatIsNotARegularFileCannotBeRead) {
  const services::testing::TempDir dir;
  ::kv::testing::FifoGuard fifo(dir.path() / "loans.csv");
  ASSERT_TRUE(fifo.made());
  // /dev/null is the quiet case: it opens and reads as empty at once, so only a check of the
  // file's kind tells it from a batch with no lines.
  for (const fs::path& path : {dir.path() / "loans.csv", dir.path(), fs::path("/dev/null")}) {
    const ToolRun run = runKvcalc({"--batch", path.string()});
    EXPECT_EQ(run.status, 2) << path;
    EXPECT_EQ(run.err, "kvcalc: --batch: " + path.string() + " cannot be read\n") << path;
  }
  EXPECT_FALSE(fifo.hadToUnblock()) << "kvcalc waited for a writer of the FIFO";
}

TEST(KvcalcFiles, OutputPastTheFileSizeLimitIsAnOutputNotWritten) {
  std::string batch = "amount,rate,term\n";
  for (int i = 0; i < 20; ++i) batch += "100000,10.5,360\n";
  // 100 bytes: less than the table or the batch's results, more than the one line that says so
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--amount", "100000", "--rate", "10.5", "--term", "360"},
        std::vector<std::string>{"--batch", "-"}}) {
    const ToolRun run = runKvcalc(args, RunOptions{.input = batch, .fileSizeLimit = 100});
    // On POSIX a write past the file-size limit raises SIGXFSZ, which by default kills the
    // process. Status 1 shows that the tool lived to report the failure.
    EXPECT_EQ(run.status, 1) << args[0] << ": the tool did not end normally";
    EXPECT_EQ(run.err, "kvcalc: the output could not be written\n") << args[0];
  }
}

// The build's factor file with one kind of damage done to it.
struct Damage {
  // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* id;
  // Edits the bytes in place and may assume a header and two whole records, which the test asserts
  // before the call.
  void (*apply)(std::string& bytes);
};
// GoogleTest finds this by argument-dependent lookup and shows the id in place of the struct's raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.id; }

constexpr std::size_t kHeader = 48, kRecord = 60;

// The offset of the record of plan 3 at 10.500 % over 360 months.
std::size_t plan3At10Point5(const std::string& b) {
  const std::size_t at = b.find("1310500360", kHeader);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ((at - kHeader) % kRecord, 0u);
  return at == std::string::npos ? kHeader : at;
}

const Damage kDamages[] = {
    // a factor's first digit 0 made 1: a payment of 11,697.41 for 697.41, were it read
    {"aFactorByte", [](std::string& b) { b[plan3At10Point5(b) + 10] ^= 0x10; }},
    // the rate's key byte changed, the order kept: the loan would find no record and blame its rate
    {"aKeyByte", [](std::string& b) { b[plan3At10Point5(b) + 6] = '1'; }},
    {"truncated", [](std::string& b) { b.pop_back(); }},
    {"badHeader", [](std::string& b) { b[7] = 'X'; }},
    {"outOfOrder", [](std::string& b) { std::swap_ranges(&b[kHeader], &b[kHeader + kRecord], &b[kHeader + kRecord]); }},
    {"wrongRecordLength", [](std::string& b) { b.replace(8, 6, "000061"); }},
    {"empty", [](std::string& b) { b.clear(); }},
};

class KvcalcDamagedFactorFile : public ::testing::TestWithParam<Damage> {};

TEST_P(KvcalcDamagedFactorFile, NamesTheFileAndSaysItIsDamaged) {
  const services::testing::TempDir dir;
  std::string bytes = slurp(fs::path(KV_BIN_DIR) / "KORVALD.002");
  ASSERT_GT(bytes.size(), kHeader + 2 * kRecord);
  GetParam().apply(bytes);
  std::ofstream(dir.path() / "KORVALD.002", std::ios::binary) << bytes;
  const std::string damaged = "kvcalc: the factor file " + (dir.path() / "KORVALD.002").string() + " is damaged\n";
  ToolRun run = runKvcalc(kGraduated, RunOptions{.directory = dir.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, damaged);
  run = runKvcalc({"--amount", "100000", "--rate", "10.5", "--term", "360", "--type", "gpm3"},
                  RunOptions{.directory = dir.path()});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.err, damaged);
}

TEST(KvcalcFiles, TheBuildsFactorFileGivesThePlan3Payment) {
  const ToolRun run =
      runKvcalc({"--amount", "100000", "--rate", "10.5", "--term", "360", "--type", "gpm3", "--format", "csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("697.41"), std::string::npos) << run.out.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Cases, KvcalcDamagedFactorFile, ::testing::ValuesIn(kDamages),
                         [](const auto& i) { return std::string(i.param.id); });

TEST(KvcalcFiles, AFactorFileMissingBesideTheModulesIsNamedAsMissingEvenWhereAFifoStands) {
  const services::testing::TempDir modules;
  for (const char* name : {"KORVALD1.so", "KORVALD2.so", "KORVALD3.so"}) {
    // Only the modules are copied, so the directory they load from has no factor file until the
    // FIFO takes its name.
    fs::copy_file(fs::path(KV_BIN_DIR) / name, modules.path() / name);
  }
  const std::string expected = "kvcalc: the factor file " + (modules.path() / "KORVALD.002").string() + " is missing\n";
  ToolRun run = runKvcalc(kGraduated, RunOptions{.modules = modules.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, expected);

  ::kv::testing::FifoGuard fifo(modules.path() / "KORVALD.002");
  ASSERT_TRUE(fifo.made());
  // The expected text is unchanged: a FIFO under the right name counts as missing, not as damaged.
  run = runKvcalc(kGraduated, RunOptions{.modules = modules.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, expected);
  EXPECT_FALSE(fifo.hadToUnblock()) << "the factor service waited for a writer of the FIFO";
}

// A factor file that changes while a graduated loan computes (a service finding nothing in the file it had,
// a good one in its place by the time the refusal is looked into) is the engine's error, never the rate's.
TEST(KvcalcFiles, AFactorFileThatChangesWhileTheLoanComputesIsTheEnginesFault) {
  const services::testing::TempDir modules, dir;
  for (const char* name : {"KORVALD1.so", "KORVALD3.so", "KORVALD.002"}) {
    fs::copy_file(fs::path(KV_BIN_DIR) / name, modules.path() / name);
  }
  fs::copy_file(KV_SWAPPING_FACTOR_SERVICE, modules.path() / "KORVALD2.so");
  const fs::path file = modules.path() / "KORVALD.002";
  // the file kept as it was: a refusal of the rate, as for a rate the file does not hold
  ToolRun run = runKvcalc(kGraduated, RunOptions{.directory = dir.path(), .modules = modules.path()});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("no payment factors for this rate and term"), std::string::npos) << run.err;
  ::setenv("KV_SWAP_FACTOR_FILE", file.c_str(), 1);
  run = runKvcalc(kGraduated, RunOptions{.directory = dir.path(), .modules = modules.path()});
  ::unsetenv("KV_SWAP_FACTOR_FILE");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kvcalc: the factor file " + file.string() + " changed while the loan was computed\n");
}

TEST(KvcalcFiles, AUsableFactorFileWithoutTheRateIsTheRatesFault) {
  const services::testing::TempDir dir;
  ::kv::testing::FifoGuard fifo(dir.path() / "KORVALD.002");  // passed over for the file beside the modules
  ASSERT_TRUE(fifo.made());
  std::vector<std::string> offGrid = kGraduated;
  // Rate 10.1 instead of 10 is the only change, and it must end in status 2 with --rate named,
  // where a bad factor file gives status 1.
  offGrid[3] = "10.1";
  ToolRun run = runKvcalc(offGrid, RunOptions{.directory = dir.path()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kvcalc: --rate: the graduated-payment plan has no payment factors for this rate and term\n");
  // The same setup with rate 10 succeeds, which proves that a usable factor file was found and
  // that the first failure came from the rate alone.
  run = runKvcalc(kGraduated, RunOptions{.directory = dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fifo.hadToUnblock());
}

}  // namespace
}  // namespace kv::kvcalc::testing
