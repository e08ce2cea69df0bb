// The whole program on the virtual terminal, driven by any keys over a loan typed first: the entry checks at
// F3 and F4, the schedule viewer and its GO TO PERIOD, F10's summary, F5's file window, F6, F7's extra payments,
// F4 to a report file or a PDF. Whatever the keys, the program ends as a person can end it (End, Ctrl-C, or the
// keys run out), a report is whole pages and a loan file a loan file.
//
// Input: byte 0 chooses the printer (a report file or a PDF) and, with byte 1, the loan's kind and terms;
// the rest are keys (a byte below 0x20 a named key, any other the character itself).

#include "scratch_folder.hpp"

#include "driver.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"

#include "screen/virtual_terminal.hpp"
#include "resident_modules.hpp"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
namespace ws = kv::worksheet;
using namespace kv::screen;

// clang-format off
constexpr std::array kNamed{
    Key{KeyKind::Enter},     Key{KeyKind::Tab},      Key{KeyKind::BackTab},  Key{KeyKind::Up},
    Key{KeyKind::Down},      Key{KeyKind::Left},     Key{KeyKind::Right},    Key{KeyKind::Home},
    Key{KeyKind::End},       Key{KeyKind::Backspace}, Key{KeyKind::Delete},  Key{KeyKind::Escape},
    Key{KeyKind::PageUp},    Key{KeyKind::PageDown}, Key{KeyKind::CtrlEnd},  Key{KeyKind::Interrupt},
    functionKey(1),          functionKey(2),         functionKey(3),         functionKey(4),
    functionKey(5),          functionKey(6),         functionKey(7),         functionKey(10),
    Key{KeyKind::Other},     kPause,                 Key{KeyKind::Enter},    functionKey(3),
    functionKey(10),         Key{KeyKind::PageDown}, Key{KeyKind::Tab},      Key{KeyKind::End},
};
// clang-format on

// Loans a person types: the description, term, rate and amount fields, then the type's box.
// clang-format off
constexpr std::array<const char*, 8> kLoans{
    "FIXED<Enter><Enter><Enter>360<Enter><Enter>10.5<Enter>100000<Enter>",
    "BIWEEKLY<Enter><Enter><Enter>360<Enter><Enter>9.75<Enter>85000<Enter><Enter>X",
    "BALLOON<Enter><Enter><Enter>360<Enter>84<Enter>11<Enter>60000<Enter>",
    "SHORT<Enter><Enter><Enter>12<Enter><Enter>5<Enter>1000<Enter>",
    "GPM<Enter><Enter><Enter>360<Enter><Enter>12<Enter>90000<Enter><Down><Down><Down><Down><Down><Down><Down>X",
    "BIG<Enter><Enter><Enter>360<Enter><Enter>18<Enter>9999999.99<Enter>",
    "ZERO<Enter><Enter><Enter>360<Enter><Enter>0<Enter>100000<Enter>",
    "",
};
// clang-format on

void check(bool ok) {
  if (!ok) std::abort();
}

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path& folder() { return kv::fuzzing::scratchFolder("kv-worksheet-keys-fuzz"); }

using kv::fuzzing::InFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  keepModulesLoaded(KV_BIN_DIR);
  (void)folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 600) return -1;
  const fs::path& dir = folder();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);

  ws::Settings settings;
  settings.title = "FUZZ BANK";
  settings.title.resize(40, ' ');
  const bool pdf = (data[0] & 0x80) != 0;
  settings.printer = (dir / (pdf ? "report.pdf" : "report.prn")).string();

  VirtualTerminal vt;
  vt.type("x");  // past the title screen
  vt.type(kLoans[data[1] % kLoans.size()]);
  for (std::size_t i = 2; i < size; ++i) {
    const unsigned char b = data[i];
    if (b < 0x20) vt.press(kNamed[b]);
    else if (b < 0x7F) vt.press(charKey(b));
    else vt.press(kNamed[b % kNamed.size()]);
  }
  ws::ProgramEnd end;
  {
    const InFolder here(dir);
    ws::Driver driver(vt, settings, fs::path(KV_BIN_DIR) / "KORVALD.001");
    end = driver.run();
  }
  check(end.reason == ws::EndReason::EndKey || end.reason == ws::EndReason::InputClosed ||
        end.reason == ws::EndReason::Interrupted);

  // a report is whole pages: it starts the printer anew and ends at a page's end
  const fs::path report = dir / "report.prn";
  if (!pdf && fs::exists(report)) {
    const std::string bytes = contentsOf(report);
    check(bytes.rfind("\x1b"
                      "E",
                      0) == 0 &&
          !bytes.empty() && bytes.back() == '\f');
  }
  // whatever the file window saved is a loan file this program retrieves
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".KV$") {
      const std::string bytes = contentsOf(entry.path());
      check(ws::loanFileFault(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())).kind ==
            ws::LoanFileFault::Kind::None);
    }
  }
  return 0;
}
