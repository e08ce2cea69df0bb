// Where kvcalc finds a saved loan, and the files --output writes: the format from the name, a failure with its
// reason.
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace kv::kvcalc::testing {
namespace {

namespace fs = std::filesystem;

// These options set no --format and no --output, so a run of kLoan alone prints in the default
// format and each test adds what it checks.
const std::vector<std::string> kLoan{"--amount", "100000", "--rate", "10.5", "--term", "360"};

// Works on a copy, so the shared kLoan stays as it is; the added options come after the loan's
// own.
std::vector<std::string> loanWith(std::vector<std::string> more) {
  std::vector<std::string> args = kLoan;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The rate is the mark by which a test later tells which saved file was read. ASSERT_EQ leaves
// only this helper when it fails, so the calling test still goes on to its next line.
void saveLoan(const fs::path& file, const char* rate) {
  const ToolRun run =
      runKvcalc({"--amount", "100000", "--rate", rate, "--term", "360", "--save-loan", file.string(), "--summary"});
  ASSERT_EQ(run.status, 0) << run.err;
}

// The loan a run read: the file it names, and its rate.
std::pair<std::string, std::string> loanRead(const ToolRun& run) {
  // Parsing throws on output that is not JSON, so callers assert the exit status first.
  const nlohmann::json j = nlohmann::json::parse(run.out);
  // A run without a loan file gives an empty name here, while a missing rate throws. dump() keeps
  // the JSON quotes, which is why the expected rates are written like "\"9.000\"".
  return {j.at("inputs").value("loan", ""), j.at("inputs").at("rate").dump()};
}

// The program started by run.sh saves into KORVALD_HOME, else ~/korvald; a loan there is found by its name
// after the current folder, and a file here of the name comes first.
TEST(KvcalcOutputFile, ALoanNameIsLookedForHereThenInTheProgramsFolder) {
  const services::testing::TempDir dir;
  const fs::path here = dir.path() / "here", home = dir.path() / "home", user = dir.path() / "user";
  fs::create_directories(here);
  fs::create_directories(home);
  fs::create_directories(user / "korvald");
  saveLoan(home / "AWAY.KV$", "9");
  saveLoan(home / "BOTH.KV$", "9");
  // BOTH.KV$ exists in two folders with different rates, 9 in home and 11 here, so the rate that
  // comes back shows which one won.
  saveLoan(here / "BOTH.KV$", "11");
  saveLoan(user / "korvald" / "MINE.KV$", "8");

  const RunOptions inHome{.directory = here, .environment = {{"KORVALD_HOME", home.string()}}};
  const ToolRun away = runKvcalc({"--loan", "away", "--format", "json"}, inHome);
  ASSERT_EQ(away.status, 0) << away.err;
  // The lower-case name without an ending finds AWAY.KV$, and the loan is reported with the folder
  // it came from.
  EXPECT_EQ(loanRead(away), std::make_pair((home / "AWAY.KV$").string(), std::string("\"9.000\"")));
  const ToolRun both = runKvcalc({"--loan", "Both.kv$", "--format", "json"}, inHome);
  ASSERT_EQ(both.status, 0) << both.err;
  // A loan found in the current folder is reported by its bare name, in the case of the file on
  // disk.
  EXPECT_EQ(loanRead(both), std::make_pair(std::string("BOTH.KV$"), std::string("\"11.000\"")));

  // An empty value makes runKvcalc unset the variable, so HOME decides here even if the shell that
  // started the tests has KORVALD_HOME.
  const RunOptions inUser{.directory = here, .environment = {{"KORVALD_HOME", ""}, {"HOME", user.string()}}};
  const ToolRun mine = runKvcalc({"--loan", "MINE", "--format", "json"}, inUser);
  ASSERT_EQ(mine.status, 0) << mine.err;
  EXPECT_EQ(loanRead(mine).first, (user / "korvald" / "MINE.KV$").string());
  // a path is read where it points, never looked for elsewhere
  const ToolRun path = runKvcalc({"--loan", "./AWAY.KV$"}, inHome);
  // AWAY.KV$ does exist in home, so this error shows that the search was not made for a name with
  // a folder in it.
  EXPECT_EQ(path.err, "kvcalc: ./AWAY.KV$: cannot be read (No such file or directory)\n");

  struct Missing {
    RunOptions run;
    std::string line;
  };
  const std::string none = "kvcalc: --loan: no loan file NONE.KV$ in the current folder " + here.string();
  // The third case makes the program's folder the current one, and the message then names it once
  // instead of twice.
  const Missing cases[] = {
      {inHome, none + " or in " + home.string() + " (KORVALD_HOME)\n"},
      {inUser, none + " or in " + (user / "korvald").string() + " (~/korvald)\n"},
      {{.directory = here, .environment = {{"KORVALD_HOME", here.string()}}}, none + "\n"},
      {{.directory = here, .environment = {{"KORVALD_HOME", ""}, {"HOME", ""}}},
       none + " (neither KORVALD_HOME nor HOME is set, so there is no program folder to look in)\n"},
  };
  for (const Missing& c : cases) {
    const ToolRun run = runKvcalc({"--loan", "none"}, c.run);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.line);
  }
}

// Each ending writes what --format of its name writes to standard output, and --format has the last word.
TEST(KvcalcOutputFile, TheFormatComesFromTheFileName) {
  const services::testing::TempDir dir;
  struct Case {
    const char* file;
    std::vector<std::string> toFile, toOutput;  // beside the loan and --output; the same to standard output
  };
  // LOAN.JSON shows that the case of the ending does not matter, and csv-in.pdf that --format
  // beats the ending. The .prn case fixes date and time in both runs, since the two outputs are
  // compared byte for byte.
  const Case cases[] = {
      {"loan.csv", {}, {"--format", "csv"}},
      {"LOAN.JSON", {}, {"--format", "json"}},
      {"loan.txt", {}, {}},
      {"summary.txt", {"--summary"}, {"--summary"}},
      {"loan.prn",
       {"--report-date", "01/04/27", "--report-time", "09:30:00"},
       {"--format", "report", "--report-date", "01/04/27", "--report-time", "09:30:00"}},
      {"csv-in.pdf", {"--format", "csv"}, {"--format", "csv"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = loanWith({"--output", (dir.path() / c.file).string()});
    args.insert(args.end(), c.toFile.begin(), c.toFile.end());
    const ToolRun written = runKvcalc(args);
    ASSERT_EQ(written.status, 0) << c.file << ": " << written.err;
    EXPECT_EQ(written.out, "") << c.file;
    EXPECT_EQ(slurp(dir.path() / c.file), runKvcalc(loanWith(c.toOutput)).out) << c.file;
  }
  // The PDF is checked by its signature only, with an ending in mixed case.
  const ToolRun pdf = runKvcalc(loanWith({"--output", (dir.path() / "loan.Pdf").string()}));
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(slurp(dir.path() / "loan.Pdf").substr(0, 5), "%PDF-");
}

TEST(KvcalcOutputFile, AFailedWriteNamesItsReasonAndKeepsTheEarlierFile) {
  const services::testing::TempDir dir;
  const fs::path kept = dir.path() / "kept.csv";
  ASSERT_EQ(runKvcalc(loanWith({"--output", kept.string()})).status, 0);
  const std::string before = slurp(kept);
  // The name ends in .csv, so the format is settled and the refusal can only be about the folder.
  fs::create_directory(dir.path() / "folder.csv");
  struct Case {
    std::vector<std::string> args;
    RunOptions run;
    std::string line;
  };
  const std::string missing = (dir.path() / "no" / "x.csv").string();
  // The limit of 1000 bytes stops the CSV partway. A process that leaves SIGXFSZ at its default
  // would be killed there and give status -1, so the expected status 1 also requires the tool to
  // outlive that signal.
  const Case cases[] = {
      {loanWith({"--output", missing}),
       {},
       "--output: " + missing + " could not be written (No such file or directory)"},
      {loanWith({"--output", kept.string()}),
       {.fileSizeLimit = 1000},
       "--output: " + kept.string() + " could not be written (File too large)"},
      {loanWith({"--output", (dir.path() / "folder.csv").string()}),
       {},
       "--output: " + (dir.path() / "folder.csv").string() + " is a directory, not a regular file"},
      {loanWith({"--save-loan", (dir.path() / "no" / "X.KV$").string()}),
       {},
       "--save-loan: " + (dir.path() / "no" / "X.KV$").string() + " could not be written (No such file or directory)"},
  };
  for (const Case& c : cases) {
    const ToolRun run = runKvcalc(c.args, c.run);
    EXPECT_EQ(run.status, 1) << c.line;
    EXPECT_EQ(run.err, "kvcalc: " + c.line + "\n");
  }
  // Two cases aimed at other paths and one ran out of room on this very file; a tool that
  // truncated the target before writing would lose the first run's text.
  EXPECT_EQ(slurp(kept), before);
}

}  // namespace
}  // namespace kv::kvcalc::testing
