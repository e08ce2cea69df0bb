// Any keys in the retrieve/save window over any kind of thing at a loan file's name (nothing, a file of any
// bytes, a good record, a link, a FIFO, a directory): the worksheet is either as it was or holds a record that
// was in a file, every loan file holds what was there or what was saved, nothing that is not a regular file is
// replaced or waited on, and no scratch file is left.
//
// Input: byte 0 chooses what stands at LOAN1.KV$, byte 1 the length of its bytes, which follow; the rest are
// keys (a byte below 0x20 a named key, any other the character itself).

#include "scratch_folder.hpp"

#include "file_window.hpp"
#include "loan_file.hpp"
#include "program.hpp"

#include "screen/screen_service.hpp"
#include "screen/terminal.hpp"
#include "screen/virtual_terminal.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
namespace ws = kv::worksheet;
using namespace kv::screen;

constexpr std::array kExitKeys{key::kF1,  key::kF2,     key::kF3,  key::kF4,      key::kF5,
                               key::kF10, key::kPageUp, key::kEnd, key::kPageDown};

// clang-format off
constexpr std::array kNamed{
    Key{KeyKind::Enter},    Key{KeyKind::Tab},      Key{KeyKind::BackTab},  Key{KeyKind::Up},
    Key{KeyKind::Down},     Key{KeyKind::Left},     Key{KeyKind::Right},    Key{KeyKind::Home},
    Key{KeyKind::End},      Key{KeyKind::Backspace}, Key{KeyKind::Delete},  Key{KeyKind::Escape},
    functionKey(1),         functionKey(5),         functionKey(2),         functionKey(10),
};
// clang-format on

enum class Standing { Nothing, Bytes, GoodRecord, LinkToBytes, DanglingLink, Fifo, Directory, LinkToFifo, kCount };

void check(bool ok) {
  if (!ok) std::abort();
}

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ws::Worksheet startingSheet() {
  ws::Worksheet sheet;
  sheet.entry.setField(ws::screens::kva001::kDescription1, "FUZZ LOAN");
  sheet.entry.setUnits(ws::screens::kva001::kTerm, 360);
  sheet.entry.setUnits(ws::screens::kva001::kRate, 10500);
  sheet.entry.setUnits(ws::screens::kva001::kAmount, 10000000);
  return sheet;
}

const fs::path& folder() { return kv::fuzzing::scratchFolder("kv-file-window-fuzz"); }

using kv::fuzzing::InFolder;

void emptyFolder() {
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto standing = static_cast<Standing>(data[0] % static_cast<int>(Standing::kCount));
  const std::size_t length = std::min<std::size_t>(size - 2, data[1] < 0xF0 ? data[1] : 483 + (data[1] & 0x0F));
  const std::string bytes(reinterpret_cast<const char*>(data + 2), length);
  emptyFolder();
  const fs::path dir = folder();
  const InFolder here(dir);

  const ws::Worksheet before = startingSheet();
  const std::string saved = ws::loanFileBytes(ws::loanFileOf(before));
  std::string good = saved;  // a well-formed file: the loan of another worksheet
  good.replace(49, 9, "GOOD LOAN");
  const std::string initial = standing == Standing::GoodRecord ? good : bytes;
  fs::create_directory(dir / "away");
  switch (standing) {
    case Standing::Nothing:
      break;
    case Standing::Bytes:
    case Standing::GoodRecord:
      std::ofstream(dir / "LOAN1.KV$", std::ios::binary) << initial;
      break;
    case Standing::LinkToBytes:
      std::ofstream(dir / "away" / "REAL.KV$", std::ios::binary) << initial;
      fs::create_symlink("away/REAL.KV$", dir / "LOAN1.KV$");
      break;
    case Standing::DanglingLink:
      fs::create_symlink("away/NEW.KV$", dir / "LOAN1.KV$");
      break;
    case Standing::Fifo:
      check(::mkfifo((dir / "LOAN1.KV$").c_str(), 0600) == 0);
      break;
    case Standing::Directory:
      fs::create_directory(dir / "LOAN1.KV$");
      break;
    case Standing::LinkToFifo:
      check(::mkfifo((dir / "away" / "PIPE").c_str(), 0600) == 0);
      fs::create_symlink("away/PIPE", dir / "LOAN1.KV$");
      break;
    case Standing::kCount:
      break;
  }

  VirtualTerminal vt;
  ScreenService screens{vt, kExitKeys};
  kv::services::KeyedFile helpFile;
  ws::Worksheet sheet = before;
  ws::Program program{screens, sheet, helpFile, ws::Settings{}};
  for (std::size_t i = 2 + length; i < size; ++i) {
    const std::uint8_t b = data[i];
    vt.press(b < 0x20 ? kNamed[b % kNamed.size()] : charKey(b));
  }
  try {
    ws::fileWindow(program);
  } catch (const InputClosed&) {
    // the keys ran out with the window still open
  }

  // the worksheet is the one it was, or holds the one good file that was there to retrieve
  const std::string now = ws::loanFileBytes(ws::loanFileOf(sheet));
  if (now != saved) {
    const bool there = standing == Standing::Bytes || standing == Standing::GoodRecord ||
                       standing == Standing::LinkToBytes;
    check(there);
    ws::LoanFile file;
    const auto* b = reinterpret_cast<const unsigned char*>(initial.data());
    check(ws::parseLoanFile(std::span(b, initial.size()), &file).kind == ws::LoanFileFault::Kind::None);
    ws::Worksheet expected = before;
    ws::applyLoanFile(expected, file);
    check(ws::loanFileBytes(ws::loanFileOf(expected)) == now);
  }

  // what stands at LOAN1.KV$ is what was there, or a saved record where a file may be replaced or made
  const auto type = fs::symlink_status(dir / "LOAN1.KV$").type();
  const auto savedOrNow = [&](const std::string& got) { return got == saved || got == now; };
  switch (standing) {
    case Standing::Nothing:
      check(type == fs::file_type::not_found ||
            (type == fs::file_type::regular && savedOrNow(contentsOf(dir / "LOAN1.KV$"))));
      break;
    case Standing::Bytes:
    case Standing::GoodRecord: {
      check(type == fs::file_type::regular);
      const std::string got = contentsOf(dir / "LOAN1.KV$");
      check(got == initial || savedOrNow(got));
      break;
    }
    case Standing::LinkToBytes: {
      check(type == fs::file_type::symlink);
      const std::string got = contentsOf(dir / "away" / "REAL.KV$");
      check(got == initial || savedOrNow(got));
      break;
    }
    case Standing::DanglingLink:
      check(type == fs::file_type::symlink);
      check(!fs::exists(dir / "away" / "NEW.KV$") || savedOrNow(contentsOf(dir / "away" / "NEW.KV$")));
      break;
    case Standing::Fifo:
      check(type == fs::file_type::fifo);
      break;
    case Standing::Directory:
      check(type == fs::file_type::directory && fs::is_empty(dir / "LOAN1.KV$"));
      break;
    case Standing::LinkToFifo:
      check(type == fs::file_type::symlink && fs::status(dir / "away" / "PIPE").type() == fs::file_type::fifo);
      break;
    case Standing::kCount:
      break;
  }
  // any other loan file was made by a save; no scratch file is left anywhere
  for (const fs::path& place : {dir, dir / "away"}) {
    for (const auto& entry : fs::directory_iterator(place)) {
      const std::string name = entry.path().filename().string();
      check(name.front() != '.');
      if (place == dir && (name == "LOAN1.KV$" || name == "away")) continue;
      if (place == dir / "away" && (name == "REAL.KV$" || name == "NEW.KV$" || name == "PIPE")) continue;
      check(entry.is_regular_file() && savedOrNow(contentsOf(entry.path())));
    }
  }
  return 0;
}
