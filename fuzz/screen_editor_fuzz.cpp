// Any key sequence on a screen of every field kind: the program's loop shows the screen again and
// again until the keys run out. Field data must stay in its stored form, every return must be a
// key the program may see, and nothing but printable characters may reach the terminal.

#include "screen/field_editor.hpp"
#include "screen/screen_control.hpp"
#include "screen/screen_service.hpp"
#include "screen/virtual_terminal.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace kv::screen;

// Given to the screen service and used again by checkRecord, so both work from one list. F6, F11
// and F12 can be pressed but are absent here, so a return with one of them fails the run.
constexpr std::array kExitKeys{key::kF1,  key::kF2,     key::kF3,  key::kF4,      key::kF5,
                               key::kF10, key::kPageUp, key::kEnd, key::kPageDown};

constexpr std::array kAreas{kWholeScreen};
// One field for each case the checks tell apart. The mark loop in the fuzz entry and fieldExit(9)
// in checkRecord rely on these field numbers, so adding or moving a field means changing them as
// well.
constexpr std::array kFields{
    ScreenField{1, 2, 10, 20, Colour::Field, Kind::Text, FormId::AsStored, "", 2, 9, false},
    ScreenField{2, 3, 10, 3, Colour::Field, Kind::Whole, FormId::Whole30, "", 3, 1, false},
    ScreenField{3, 4, 10, 6, Colour::Field, Kind::Decimal, FormId::Rate23, "", 4, 2, false},
    ScreenField{4, 5, 10, 7, Colour::Field, Kind::Decimal, FormId::PercentRate23, "", 5, 3, false},
    ScreenField{5, 6, 10, 13, Colour::Field, Kind::Decimal, FormId::Money72, "", 6, 4, false},
    ScreenField{6, 7, 10, 8, Colour::Field, Kind::Date, FormId::Date60, "010100-123200", 7, 5, false},
    ScreenField{7, 8, 10, 1, Colour::Field, Kind::Choice, FormId::AsStored, "O R", 8, 6, false},
    ScreenField{8, 9, 10, 3, Colour::Field, Kind::Whole, FormId::ZeroFilled30, "13,25", 9, 7, false},
    ScreenField{9, 10, 10, 1, Colour::Field, Kind::Choice, FormId::AsStored, " X", 1, 8, true},
    ScreenField{10, 11, 10, 17, Colour::Field, Kind::Display, FormId::LongMoney112, "", 0, 0, false},
};
constexpr ScreenDef kScreen{.name = "FUZZ", .areas = kAreas, .fields = kFields};
// A field placed off the screen stops the build instead of showing up as a failed run.
static_assert(fitsOn80x25(kScreen));

// clang-format off
constexpr std::array kNamed{
    Key{KeyKind::Enter},    Key{KeyKind::Tab},      Key{KeyKind::BackTab},  Key{KeyKind::Up},
    Key{KeyKind::Down},     Key{KeyKind::Left},     Key{KeyKind::Right},    Key{KeyKind::Home},
    Key{KeyKind::End},      Key{KeyKind::Backspace}, Key{KeyKind::Delete},  Key{KeyKind::PageUp},
    Key{KeyKind::PageDown}, Key{KeyKind::Escape},   Key{KeyKind::Other},    functionKey(1),
    functionKey(2),         functionKey(3),         functionKey(4),         functionKey(5),
    functionKey(6),         functionKey(10),        functionKey(11),        functionKey(12),
};
// clang-format on

Key keyFor(std::uint8_t b) {
  // Bytes below 0x20 choose among the 24 named keys and wrap round: 0 and 24 both give Enter. All
  // other bytes are typed as characters, including those from 0x7F up.
  if (b < 0x20) return kNamed[b % kNamed.size()];
  return charKey(b);
}

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG.
void check(bool ok) {
  if (!ok) std::abort();
}

bool allDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Checks what the program would see after one return of the screen: a permitted key, no message
// left over, a current field in range, and each field still in its stored form.
void checkRecord(const ScreenControl& c, KeyCode code) {
  bool known = code == key::kEnter || code == key::fieldExit(9);
  for (KeyCode k : kExitKeys) known = known || k == code;
  check(known && c.keyCode == code);
  check(c.messageCode == message::kNone && c.displayMode == DisplayMode::Normal);
  check(c.currentField >= 1 && c.currentField <= c.fieldCount());
  for (const ScreenField& f : kFields) {
    const std::string_view v = c.field(f.number);
    check(static_cast<int>(v.size()) == storedLength(f.form, f.width));
    if (isNumeric(f.form)) check(allDigits(v));
    if (f.kind == Kind::Date) check(isPlausibleDate(v));
    // A blank choice passes even where the allowed characters do not include a space.
    if (f.kind == Kind::Choice) check(f.allowed.find(v[0]) != std::string_view::npos || v[0] == ' ');
    // Zero passes without being looked up in the allowed values, so field 8 may hold 0 although
    // its text is "13,25".
    if (!f.allowed.empty() && f.kind != Kind::Choice && c.units(f.number) != 0) {
      check(allowsUnits(f.allowed, c.units(f.number)));
    }
  }
}

// Control characters and DEL must not reach any cell; characters above 0x7F are accepted.
void checkCells(const VirtualTerminal& vt) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const char32_t ch = vt.at(row, col).ch;
      check(ch >= 0x20 && ch != 0x7F);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The two mark bytes are required; an input of just those two shows the screen with no keys
  // waiting.
  if (size < 2) return 0;
  VirtualTerminal vt;
  // The callback gives the same number each time, so one input behaves alike on every run.
  ScreenService screens(vt, kExitKeys, [] { return std::uint64_t{4096}; });
  ScreenControl control(kScreen);
  // The first two bytes choose protect and cursor marks, so every start and skip is reached.
  for (int n = 1; n <= 8; ++n) {
    // Bit 0 of the first byte protects field 2 and bit 7 field 9, so field 1 is never protected
    // here. The second byte marks fields 1 to 8 for the cursor.
    if (data[0] & (1u << (n - 1))) control.setProtectMark(n + 1);
    if (data[1] & (1u << (n - 1))) control.setCursorMark(n);
  }
  // All keys are queued before the first show, because nothing can press one once the loop is
  // running.
  for (std::size_t i = 2; i < size; ++i) vt.press(keyFor(data[i]));
  try {
    // The loop ends only by the InputClosed exception, thrown when the keys run out. The control
    // is kept between rounds, so each show starts from what the one before left.
    for (;;) {
      const KeyCode code = screens.show(kScreen, control);
      checkRecord(control, code);
      checkCells(vt);
    }
  } catch (const InputClosed&) {
  }
  // The last show was broken off part way, so its cells have not been checked yet.
  checkCells(vt);
  return 0;
}
