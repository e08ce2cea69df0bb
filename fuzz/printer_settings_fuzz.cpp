// The printer as the installation and the user set it: any KORVALD_PRINTER, KORVALD_PRINT_TIMEOUT,
// KORVALD_PAPER and KORVALD_ESC_DELAY texts, any file name typed in F4's window, and a report of any bytes sent
// to one of the places a printer can be (a file old or new, a folder, a missing folder, a name under a file,
// a device, a FIFO no one reads, a link, a command that reads it all, part of it or none of it). The settings
// read as the README says, a typed name never becomes a command, a print is done only when every byte arrived,
// a failed one leaves the earlier report as it was, and the message line keeps its reason whole.
//
// Only the commands and places listed here are used: what the input chooses is which one, never what runs.

#include "scratch_folder.hpp"

#include "print_window.hpp"
#include "printer.hpp"
#include "report_paper.hpp"
#include "settings.hpp"

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
namespace ws = kv::worksheet;

void check(bool ok) {
  if (!ok) std::abort();
}

const fs::path& folder() { return kv::fuzzing::scratchFolder("kv-printer-settings-fuzz"); }

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The whole number a setting's text gives read another way: digits only, within the bounds, else the default.
long expectedNumber(const std::string& text, long lowest, long highest, long otherwise) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return otherwise;
  long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < lowest || n > highest) return otherwise;
  return n;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

void setOrClear(const char* name, const std::string& text, bool set) {
  if (set) ::setenv(name, text.c_str(), 1);
  else ::unsetenv(name);
}

void checkSettings(FuzzedDataProvider& in) {
  // a setting's text ends at its first NUL, as the environment holds it
  const auto text = [&in] { return std::string(in.ConsumeRandomLengthString(64).c_str()); };
  const std::string title = text(), printer = text(), paper = text(), delay = text(), timeout = text();
  const unsigned which = in.ConsumeIntegral<std::uint8_t>();
  setOrClear("KORVALD_TITLE", title, (which & 1) != 0);
  setOrClear("KORVALD_PRINTER", printer, (which & 2) != 0);
  setOrClear("KORVALD_PAPER", paper, (which & 4) != 0);
  setOrClear("KORVALD_ESC_DELAY", delay, (which & 8) != 0);
  setOrClear("KORVALD_PRINT_TIMEOUT", timeout, (which & 16) != 0);
  const ws::Settings s = ws::Settings::fromEnvironment();
  check(s.title.size() == 40);
  if ((which & 1) != 0 && title.size() <= 40) check(s.title.substr(0, title.size()) == title);
  check(s.printer == ((which & 2) != 0 ? printer : ""));
  check(ws::printerDestination(s.printer) == (s.printer.empty() ? std::string(ws::kDefaultPrinter) : s.printer));
  check(s.escapeDelay.count() == expectedNumber((which & 8) != 0 ? delay : "", 0, 60000, 1000));
  check(s.printTimeout.count() ==
        expectedNumber((which & 16) != 0 ? timeout : "", 1, 86400, ws::kDefaultPrintTimeout.count()));
  const std::optional<ws::Paper> p = ws::paperFromSetting(s.paper);
  const std::string named = lower(s.paper);
  check(p.has_value() == (named.empty() || named == "letter" || named == "a4"));
  if (p) check(*p == (named == "a4" ? ws::Paper::A4 : ws::Paper::Letter));
  for (const char* name :
       {"KORVALD_TITLE", "KORVALD_PRINTER", "KORVALD_PAPER", "KORVALD_ESC_DELAY", "KORVALD_PRINT_TIMEOUT"})
    ::unsetenv(name);
}

// F4's file name: a command typed there never runs, and a name without an ending gets the kind's.
std::optional<std::string> checkTypedName(ws::PrintKind kind, const std::string& typed) {
  const std::optional<std::string> file = ws::printFileName(kind, typed);
  const std::size_t first = typed.find_first_not_of(' ');
  const bool command = first != std::string::npos && typed[first] == '|';
  check(file.has_value() == !command);
  if (!file) return file;
  check(!file->empty() && file->front() != '|');
  const std::string ending = kind == ws::PrintKind::Pdf ? ".PDF" : kind == ws::PrintKind::Csv ? ".CSV" : ".PRN";
  if (first == std::string::npos) check(*file == "KORVALD" + ending);
  else check(file->find(typed.substr(first, typed.find_last_not_of(' ') - first + 1)) == 0);
  return file;
}

// The message line: its start says which, a failure's reason is whole at its end, and a long destination gives
// way from the left so that the line keeps to its width.
void checkMessage(const std::string& destination, const ws::PrintOutcome& outcome) {
  const std::string message = ws::printMessage(destination, outcome, 80);
  if (outcome.printed) {
    check(message == "REPORT PRINTED TO " + destination);
    return;
  }
  const std::string head = "REPORT COULD NOT BE PRINTED TO ", tail = ": " + outcome.reason;
  check(!outcome.reason.empty() && message.rfind(head, 0) == 0);
  check(message.size() >= tail.size() && message.compare(message.size() - tail.size(), tail.size(), tail) == 0);
  if (head.size() + 3 + tail.size() < 80) check(message.size() <= 80);
}

enum class Place : unsigned {
  OldFile,
  NewFile,
  MissingFolder,
  Folder,
  UnderAFile,
  LinkToFolder,
  LinkToFile,
  DevNull,
  DevFull,
  LonelyFifo,
  TypedName,
  CatAll,
  CatToFile,
  ReadsPart,
  ExitsThree,
  NoSuchCommand,
  BlankCommand,
  Nothing,
  kCount
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 2048) return -1;
  FuzzedDataProvider in(data, size);
  checkSettings(in);

  const fs::path& dir = folder();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  fs::create_directory(dir / "folder", ec);
  std::ofstream(dir / "file", std::ios::binary) << "a file";
  std::ofstream(dir / "old.prn", std::ios::binary) << "the earlier report";
  fs::create_directory_symlink(dir / "folder", dir / "to-folder", ec);
  fs::create_symlink(dir / "old.prn", dir / "to-old.prn", ec);
  check(::mkfifo((dir / "fifo").c_str(), 0600) == 0);

  const auto kind = static_cast<ws::PrintKind>(in.ConsumeIntegralInRange<unsigned>(0, 3));
  const std::string typed = in.ConsumeRandomLengthString(300);
  const std::optional<std::string> file = checkTypedName(kind, typed);
  const auto place =
      static_cast<Place>(in.ConsumeIntegralInRange<unsigned>(0, static_cast<unsigned>(Place::kCount) - 1));
  const bool large = in.ConsumeBool();  // more than a pipe holds
  std::string report = in.ConsumeRemainingBytesAsString();
  if (large) {
    if (report.empty()) report = "x";
    while (report.size() < 200'000) report += report;
  }

  std::string destination;
  fs::path written;  // where a regular file receives the report
  std::string before;
  switch (place) {
    case Place::OldFile:
      destination = (written = dir / "old.prn").string();
      before = "the earlier report";
      break;
    case Place::NewFile:
      destination = (written = dir / "new.prn").string();
      break;
    case Place::MissingFolder:
      destination = (dir / "missing" / "r.prn").string();
      break;
    case Place::Folder:
      destination = (dir / "folder").string();
      break;
    case Place::UnderAFile:
      destination = (dir / "file" / "r.prn").string();
      break;
    case Place::LinkToFolder:
      destination = (dir / "to-folder").string();
      break;
    case Place::LinkToFile:
      destination = (dir / "to-old.prn").string();
      written = dir / "old.prn";
      before = "the earlier report";
      break;
    case Place::DevNull:
      destination = "/dev/null";
      break;
    case Place::DevFull:
      destination = "/dev/full";
      break;
    case Place::LonelyFifo:
      destination = (dir / "fifo").string();
      break;
    case Place::TypedName:
      // only a name inside the scratch folder: the rest of the machine is no place for a fuzzer's reports
      if (!file || file->find('/') != std::string::npos || file->find('\0') != std::string::npos || *file == "." ||
          *file == "..")
        return 0;
      destination = (dir / *file).string();
      break;
    case Place::CatAll:
      destination = "|cat >/dev/null";
      break;
    case Place::CatToFile:
      destination = "|cat >'" + (dir / "piped").string() + "'";
      break;
    case Place::ReadsPart:
      destination = "|head -c 10 >/dev/null";
      break;
    case Place::ExitsThree:
      destination = "|cat >/dev/null; exit 3";
      break;
    case Place::NoSuchCommand:
      destination = "|kv-no-such-command-here";
      break;
    case Place::BlankCommand:
      destination = "|   ";
      break;
    case Place::Nothing:
      destination = "";
      break;
    case Place::kCount:
      return 0;
  }

  const ws::PrintOutcome outcome = ws::sendToPrinter(destination, report, std::chrono::seconds(5));
  check(outcome.printed == outcome.reason.empty());
  checkMessage(destination, outcome);
  switch (place) {
    case Place::OldFile:
    case Place::NewFile:
    case Place::LinkToFile:
      check(outcome.printed && contentsOf(written) == report);
      break;
    case Place::LinkToFolder:
    case Place::Folder:
      check(outcome.reason == "IT IS A FOLDER");
      break;
    case Place::MissingFolder:
      check(outcome.reason == "NO SUCH FOLDER");
      break;
    case Place::UnderAFile:
      check(outcome.reason == "A NAME ON THE WAY IS NOT A FOLDER");
      break;
    case Place::DevNull:
      check(outcome.printed);
      break;
    case Place::DevFull:
      check(outcome.reason == (report.empty() ? "" : "NO SPACE LEFT"));
      break;
    case Place::LonelyFifo:
      check(outcome.reason == "NO ONE READS IT");
      break;
    case Place::TypedName:
      if (outcome.printed) check(contentsOf(destination) == report);
      break;
    case Place::CatAll:
      check(outcome.printed);
      break;
    case Place::CatToFile:
      check(outcome.printed && contentsOf(dir / "piped") == report);
      break;
    case Place::ReadsPart:
      // a command that stops reading early is no print once the report is more than the pipe held for it
      if (report.size() > 200'000) check(outcome.reason == "THE COMMAND DID NOT READ THE WHOLE REPORT");
      break;
    case Place::ExitsThree:
      check(outcome.reason == "THE COMMAND ENDED WITH STATUS 3");
      break;
    case Place::NoSuchCommand:
      check(outcome.reason == "NO SUCH COMMAND");
      break;
    case Place::BlankCommand:
      check(outcome.reason == "NO COMMAND");
      break;
    case Place::Nothing:
      check(outcome.reason == "NO PRINTER NAMED");
      break;
    case Place::kCount:
      break;
  }
  // a failed print leaves an earlier report as it was, and no print leaves a scratch file behind
  if (!outcome.printed && !written.empty()) check(contentsOf(written) == before);
  std::set<std::string> expected{"folder", "file", "old.prn", "to-folder", "to-old.prn", "fifo"};
  if (place == Place::NewFile) expected.insert("new.prn");
  if (place == Place::CatToFile) expected.insert("piped");
  if (place == Place::TypedName && outcome.printed) expected.insert(fs::path(destination).filename().string());
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir, ec)) found.insert(entry.path().filename().string());
  check(found == expected);
  return 0;
}
