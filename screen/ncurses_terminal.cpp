#include "screen/ncurses_terminal.hpp"

#include "screen/stop_signals.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace kv::screen {

namespace {

struct RoleLook {
  Colour role;
  short fg, bg;
  bool bright;  // bright foreground: a high colour where there are 16, else bold
  attr_t mono;  // the look without colours
};

// clang-format off
// The one place where roles become colours.
constexpr RoleLook kLooks[] = {
    //        role             foreground    background   bright  without colours
    RoleLook{Colour::Plain,   COLOR_WHITE,  COLOR_BLACK, false,  A_NORMAL},
    RoleLook{Colour::Text,    COLOR_WHITE,  COLOR_BLUE,  false,  A_NORMAL},
    RoleLook{Colour::Field,   COLOR_WHITE,  COLOR_BLUE,  true,   A_BOLD},
    RoleLook{Colour::Heading, COLOR_WHITE,  COLOR_BLUE,  true,   A_BOLD},
    RoleLook{Colour::Area,    COLOR_YELLOW, COLOR_BLUE,  true,   A_REVERSE},
    RoleLook{Colour::Message, COLOR_WHITE,  COLOR_BLUE,  true,   A_BOLD | A_REVERSE},
};
// clang-format on
static_assert(std::size(kLooks) == kColourCount);

constexpr int kMaxReadErrors = 100;

struct KeySequence {
  const char* sequence;
  int code;
};

// clang-format off
// What xterm, VT220, rxvt, screen/tmux and the Linux console send, whatever TERM says; bound only where the
// terminfo entry has nothing for the sequence, so the entry's own keys keep their meaning.
constexpr KeySequence kKnownSequences[] = {
    // F1 to F4: xterm/VT100/screen (SS3 and CSI forms), VT220/rxvt, the Linux console
    {"\033OP", KEY_F(1)}, {"\033OQ", KEY_F(2)}, {"\033OR", KEY_F(3)}, {"\033OS", KEY_F(4)},
    {"\033[1P", KEY_F(1)}, {"\033[1Q", KEY_F(2)}, {"\033[1R", KEY_F(3)}, {"\033[1S", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[[A", KEY_F(1)}, {"\033[[B", KEY_F(2)}, {"\033[[C", KEY_F(3)}, {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},
    // F5 to F12
    {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
    // Home and End: VT220/screen/Linux, rxvt, xterm (CSI and SS3)
    {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
    {"\033[H", KEY_HOME}, {"\033[F", KEY_END}, {"\033OH", KEY_HOME}, {"\033OF", KEY_END},
    // Insert, Delete, Page Up, Page Down
    {"\033[2~", KEY_IC}, {"\033[3~", KEY_DC}, {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    // the arrows, in normal and application cursor mode
    {"\033[A", KEY_UP}, {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP}, {"\033OB", KEY_DOWN}, {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
    // Shift-Tab
    {"\033[Z", KEY_BTAB},
};
// clang-format on

void defineKnownSequences() {
  for (const KeySequence& k : kKnownSequences) {
    if (key_defined(k.sequence) == 0) define_key(k.sequence, k.code);
  }
}

// Ctrl-End as xterm (and screen/tmux), some VT220 emulators and rxvt send it; curses has no code of its own for
// it, so a terminfo entry's extended key is taken as it is and an unknown sequence gets this one.
constexpr const char* kCtrlEndSequences[] = {"\033[1;5F", "\033[4;5~", "\033[8^"};
constexpr int kCtrlEndCode = 0x7E00;

std::vector<int> defineCtrlEnd() {
  std::vector<int> codes;
  for (const char* sequence : kCtrlEndSequences) {
    int code = key_defined(sequence);
    if (code == 0 && define_key(sequence, kCtrlEndCode) == OK) code = kCtrlEndCode;
    if (code > 0) codes.push_back(code);
  }
  return codes;
}

// How long the rest of an escape sequence may take to arrive once its start is in.
constexpr int kSequenceGapMs = 30;

const cchar_t* acsFor(char32_t ch) {
  // clang-format off
  switch (ch) {
    case U'\u2550': return WACS_D_HLINE;
    case U'\u2551': return WACS_D_VLINE;
    case U'\u2554': return WACS_D_ULCORNER;
    case U'\u2557': return WACS_D_URCORNER;
    case U'\u255A': return WACS_D_LLCORNER;
    case U'\u255D': return WACS_D_LRCORNER;
    case U'\u2500': return WACS_HLINE;
    case U'\u2502': return WACS_VLINE;
    case U'\u250C': case U'\u2553': return WACS_ULCORNER;
    case U'\u2510': case U'\u2556': return WACS_URCORNER;
    case U'\u2514': case U'\u2559': return WACS_LLCORNER;
    case U'\u2518': case U'\u255C': return WACS_LRCORNER;
    default: return nullptr;
  }
  // clang-format on
}

}  // namespace

struct NcursesTerminal::Impl {
  SCREEN* screen = nullptr;
  bool colours = false;
  bool highColours = false;
  bool utf8 = false;
  std::vector<int> ctrlEndCodes;

  bool fits() const { return LINES >= kRows && COLS >= kCols; }

  void look(Colour role) const {
    const RoleLook& l = kLooks[static_cast<int>(role)];
    if (!colours) {
      attr_set(l.mono, 0, nullptr);
      return;
    }
    const auto pair = static_cast<short>(static_cast<int>(role) + 1);
    attr_set((l.bright && !highColours) ? A_BOLD : A_NORMAL, pair, nullptr);
  }

  // After a bare Esc: a control sequence no table knows (CSI, SS3 or the Linux console's "[[") is read to its
  // end and dropped, so none of it is ever typed into a field. True when one was dropped; anything else
  // after the Esc is left for the next read.
  static bool skipUnknownSequence() {
    wtimeout(stdscr, kSequenceGapMs);
    wint_t keyCode = 0;  // a key ncurses decoded right after the Esc goes back as it came
    const auto next = [&keyCode]() -> int {
      wint_t ch = 0;
      const int r = wget_wch(stdscr, &ch);
      if (r == ERR) return -1;
      if (r == KEY_CODE_YES) {
        keyCode = ch;
        return -2;
      }
      return static_cast<int>(ch);
    };
    bool dropped = false;
    const int first = next();
    if (first == -2) ungetch(static_cast<int>(keyCode));
    if (first == '[') {
      dropped = true;
      int c = next();
      if (c == '[') {
        next();  // ESC [ [ and one letter
      } else {
        // parameter and intermediate bytes up to the final byte
        while (c >= 0x20 && c <= 0x3F) c = next();
      }
    } else if (first == 'O') {
      dropped = true;
      next();
    } else if (first >= 0) {
      unget_wch(static_cast<wchar_t>(first));
    }
    wtimeout(stdscr, -1);
    return dropped;
  }

  void drawTooSmall() const {
    erase();
    attr_set(A_NORMAL, 0, nullptr);
    const std::string need = "This screen needs at least 80 columns and 25 lines.";
    const std::string have = "The terminal has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) +
                             " lines: please enlarge it.";
    mvaddnstr(0, 0, need.c_str(), COLS);
    if (LINES > 1) mvaddnstr(1, 0, have.c_str(), COLS);
    curs_set(0);
    refresh();
  }
};

NcursesTerminal::NcursesTerminal() : impl_(std::make_unique<Impl>()) {
  // before curses starts, so that the program, not curses' own handlers, answers them
  catchStopSignals();
  std::setlocale(LC_ALL, "");
  impl_->utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* term = std::getenv("TERM");
  const auto refuse = [term](const char* why) {
    return std::runtime_error(std::string("cannot open the terminal (TERM=") + (term ? term : "") + "): " + why);
  };
  // keys come from standard input: a file or a pipe there would be read as keys no one typed
  if (::isatty(STDIN_FILENO) == 0) throw refuse("standard input is not a terminal");
  impl_->screen = newterm(nullptr, stdout, stdin);
  if (impl_->screen == nullptr) throw refuse("the terminal type is not known");
  set_term(impl_->screen);
  // a terminal that cannot put the cursor at a row and column cannot show a screen
  const char* moveCursor = tigetstr("cup");
  if (moveCursor == nullptr || moveCursor == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(impl_->screen);
    throw refuse("it cannot move the cursor to a row and column");
  }
  cbreak();
  noecho();
  nonl();
  // Ctrl-S would freeze the screen until Ctrl-Q: flow control is off while the program runs (endwin gives
  // the terminal back as it was)
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
  }
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(50);
  defineKnownSequences();
  impl_->ctrlEndCodes = defineCtrlEnd();
  if (has_colors() && start_color() == OK) {
    impl_->colours = true;
    impl_->highColours = COLORS >= 16;
    for (const RoleLook& l : kLooks) {
      const short fg = (l.bright && impl_->highColours) ? static_cast<short>(l.fg + 8) : l.fg;
      init_pair(static_cast<short>(static_cast<int>(l.role) + 1), fg, l.bg);
    }
  }
  curs_set(0);
  erase();
}

NcursesTerminal::~NcursesTerminal() {
  endwin();
  delscreen(impl_->screen);
}

void NcursesTerminal::present() {
  if (!impl_->fits()) {
    impl_->drawTooSmall();
    return;
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const Cell& cell = at(row, col);
      impl_->look(cell.colour);
      const cchar_t* acs = impl_->utf8 ? nullptr : acsFor(cell.ch);
      if (acs != nullptr) {
        mvadd_wch(row - 1, col - 1, acs);
        continue;
      }
      // Control characters never reach the terminal.
      const char32_t ch =
          (cell.ch < 0x20 || (cell.ch >= 0x7F && cell.ch < 0xA0) || (!impl_->utf8 && cell.ch >= 0x80)) ? U'?' : cell.ch;
      const wchar_t wide[2] = {static_cast<wchar_t>(ch), L'\0'};
      cchar_t cc;
      setcchar(&cc, wide, A_NORMAL, 0, nullptr);
      mvadd_wch(row - 1, col - 1, &cc);
    }
  }
  attr_set(A_NORMAL, 0, nullptr);
  if (cursorVisible()) {
    curs_set(1);
    move(cursorRow() - 1, cursorCol() - 1);
  } else {
    curs_set(0);
  }
  refresh();
}

Glyphs NcursesTerminal::glyphs() const {
  if (!impl_->utf8) return Glyphs::Plain;
  const char* term = std::getenv("TERM");
  const std::string_view type = term != nullptr ? term : "";
  for (std::string_view plain : {"vt", "linux", "dumb", "ansi", "cons", "pcansi", "sun"}) {
    if (type.substr(0, plain.size()) == plain) return Glyphs::Plain;
  }
  return type.empty() ? Glyphs::Plain : Glyphs::Unicode;
}

Key NcursesTerminal::readKey() { return *next(-1); }

std::optional<Key> NcursesTerminal::readKeyWithin(std::chrono::milliseconds wait) {
  return next(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

// Keys are taken without waiting in curses; the waiting is a poll on the keyboard and on the signal wake-up,
// so a signal that comes at any moment is seen at once.
std::optional<Key> NcursesTerminal::next(int waitMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
  int errors = 0;
  for (;;) {
    if (const int signal = stopSignal(); signal != 0) throw StopRequested(signal);
    if (takeInterrupt()) return Key{KeyKind::Interrupt};
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    const int r = wget_wch(stdscr, &ch);
    if (r == ERR) {
      int left = -1;
      if (waitMs >= 0) {
        left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) return std::nullopt;
      }
      pollfd waits[2] = {{fileno(stdin), POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
      const int ready = ::poll(waits, signalWakeDescriptor() >= 0 ? 2 : 1, left);
      if (ready > 0 && (waits[1].revents & POLLIN) != 0) drainSignalWake();
      // the keyboard ready yet no key read, again and again: the terminal has gone, a hang-up whether or not
      // its SIGHUP has come yet
      if (ready > 0 && waits[0].revents != 0 && ++errors >= kMaxReadErrors) throw StopRequested(SIGHUP);
      continue;
    }
    errors = 0;
    if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
      if (impl_->fits()) clear();
      present();
      continue;
    }
    if (!impl_->fits()) continue;
    if (r == KEY_CODE_YES && std::find(impl_->ctrlEndCodes.begin(), impl_->ctrlEndCodes.end(), static_cast<int>(ch)) !=
                                 impl_->ctrlEndCodes.end()) {
      return Key{KeyKind::CtrlEnd};
    }
    // clang-format off
    if (r == KEY_CODE_YES) {
      switch (ch) {
        case KEY_UP: return Key{KeyKind::Up};
        case KEY_DOWN: return Key{KeyKind::Down};
        case KEY_LEFT: return Key{KeyKind::Left};
        case KEY_RIGHT: return Key{KeyKind::Right};
        case KEY_HOME: case KEY_FIND: return Key{KeyKind::Home};
        case KEY_END: case KEY_SELECT: return Key{KeyKind::End};
        case KEY_PPAGE: return Key{KeyKind::PageUp};
        case KEY_NPAGE: return Key{KeyKind::PageDown};
        case KEY_BTAB: return Key{KeyKind::BackTab};
        case KEY_BACKSPACE: return Key{KeyKind::Backspace};
        case KEY_DC: return Key{KeyKind::Delete};
        case KEY_IC: return Key{KeyKind::Other};
        case KEY_ENTER: return Key{KeyKind::Enter};
        default:
          if (ch >= KEY_F(1) && ch <= KEY_F(12)) return functionKey(static_cast<int>(ch - KEY_F0));
          return Key{KeyKind::Other};
      }
    }
    switch (ch) {
      case L'\r': case L'\n': return Key{KeyKind::Enter};
      case L'\t': return Key{KeyKind::Tab};
      case 27:
        if (Impl::skipUnknownSequence()) continue;
        return Key{KeyKind::Escape};
      case 127: case 8: return Key{KeyKind::Backspace};
      case 3: return Key{KeyKind::Interrupt};  // Ctrl-C as a byte, where the terminal sends no SIGINT for it
      default:
        if (ch < 0x20) return Key{KeyKind::Other};
        return charKey(static_cast<char32_t>(ch));
    }
    // clang-format on
  }
}

}  // namespace kv::screen
