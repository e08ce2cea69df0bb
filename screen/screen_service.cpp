#include "screen/screen_service.hpp"

#include "screen/field_editor.hpp"
#include "screen/memory_probe.hpp"
#include "screen/messages.hpp"
#include "screen/renderer.hpp"
#include "screen/stop_signals.hpp"

#include <algorithm>
#include <cassert>
#include <optional>

namespace kv::screen {

KeyCode codeOf(const Key& key) {
  switch (key.kind) {
    case KeyKind::Enter:
      return key::kEnter;
    case KeyKind::Function:
      if (key.ch >= 1 && key.ch <= 10) return key::function(static_cast<int>(key.ch));
      if (key.ch == 11 || key.ch == 12) return static_cast<KeyCode>(133 + key.ch - 11);  // F11, F12 on a PC
      return 0;
    case KeyKind::PageUp:
      return key::kPageUp;
    case KeyKind::PageDown:
      return key::kPageDown;
    case KeyKind::End:
      return key::kEnd;
    case KeyKind::Home:
      return key::kHome;
    case KeyKind::CtrlEnd:
      return key::kCtrlEnd;
    case KeyKind::Up:
      return key::kUp;
    case KeyKind::Down:
      return key::kDown;
    default:
      return 0;
  }
}

ScreenService::ScreenService(Terminal& terminal, std::span<const KeyCode> exitKeys, MemoryProbe memory)
    : terminal_(terminal), exitKeys_(exitKeys.begin(), exitKeys.end()), memory_(std::move(memory)) {
  if (!memory_) memory_ = availableMemory;
}

void ScreenService::clearAtEnd() {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) terminal_.put(row, col, U' ', Colour::Plain);
  }
  terminal_.showCursor(1, 1);
  terminal_.present();
}

/// One show-and-read call.
class ScreenCall {
 public:
  ScreenCall(ScreenService& service, const ScreenDef& def, ScreenControl& control)
      : service_(service), t_(service.terminal_), def_(def), control_(control) {}

  KeyCode run() {
    paintAll();
    if (control_.displayMode == DisplayMode::PaintOnly) {
      t_.hideCursor();
      t_.present();
      return key::kEnter;
    }
    enter(startField());
    try {
      return readUntilEnd();
    } catch (const StopRequested&) {
      keepTyping();
      throw;
    }
  }

 private:
  struct Input {
    Key key;
    KeyCode code = 0;
    bool memory = false;
  };

  KeyCode readUntilEnd() {
    bool leaveAsked = false;  // the last key was a Ctrl-C that was answered with a warning
    for (;;) {
      placeCursor();
      t_.present();
      const Input in = readInput();
      ++service_.inputsRead_;
      if (!refusal_.empty()) {
        refusal_.clear();
        paintMessageLine();
      }
      if (in.key.kind == KeyKind::Interrupt) {
        leaveAsked = interrupt(leaveAsked);
        continue;
      }
      leaveAsked = false;
      if (in.memory) {
        control_.setMessage(memoryMessage(service_.memory_()));
        paintAll();
        continue;
      }
      if (in.code != 0 && isExitKey(in.code)) {
        if (leaveField()) return in.code;
        continue;
      }
      if (def_.anyKeyEnds) return in.code != 0 ? in.code : key::kEnter;
      edit(in.key);
      if (exitCode_ != 0) return exitCode_;
    }
  }

  bool isExitKey(KeyCode code) const {
    const auto in = [code](std::span<const KeyCode> keys) {
      return std::find(keys.begin(), keys.end(), code) != keys.end();
    };
    return code == key::kEnter || in(service_.exitKeys_) || in(def_.ownKeys);
  }

  // Ctrl-C: what is being typed goes into its field first, as for any key that ends input; then the program
  // ends unless the leave check has a warning that this Ctrl-C has not yet been given. True when warned.
  bool interrupt(bool warned) {
    if (!leaveField()) return false;
    std::string warning = service_.leaveCheck_ ? service_.leaveCheck_() : std::string();
    if (warning.empty() || warned) throw LeaveRequested();
    refuse(std::move(warning));
    return true;
  }

  // On a stop signal: what was typed into the field is kept when the field would take it.
  void keepTyping() {
    if (editor_ && editor_->commit().empty()) control_.setField(current_, editor_->stored());
  }

  // Esc and a digit is F1..F10, Esc and E, D, U, H or L is End, Page Down, Page Up, Home or Ctrl-End, and Esc
  // "-" the memory key, for terminals that keep those keys. The key must follow within the escape delay:
  // an Esc left standing is dropped, so a key typed later is never taken for a command.
  Input readInput() {
    Key k = t_.readKey();
    while (k.kind == KeyKind::Escape) {
      const std::optional<Key> next = t_.readKeyWithin(service_.escapeDelay_);
      k = next ? *next : t_.readKey();
      if (!next || k.kind != KeyKind::Char) continue;
      if (k.ch == U'-') return Input{k, key::kMemory, true};
      if (k.ch >= U'0' && k.ch <= U'9') {
        const int n = k.ch == U'0' ? 10 : static_cast<int>(k.ch - U'0');
        return Input{functionKey(n), key::function(n)};
      }
      if (const std::optional<Key> moved = escapeLetter(k.ch)) return Input{*moved, codeOf(*moved)};
    }
    return Input{k, codeOf(k)};
  }

  // clang-format off
  static std::optional<Key> escapeLetter(char32_t c) {
    switch (c) {
      case U'E': case U'e': return Key{KeyKind::End};
      case U'D': case U'd': return Key{KeyKind::PageDown};
      case U'U': case U'u': return Key{KeyKind::PageUp};
      case U'H': case U'h': return Key{KeyKind::Home};
      case U'L': case U'l': return Key{KeyKind::CtrlEnd};
      default: return std::nullopt;
        // clang-format on
    }
  }

  void edit(const Key& k) {
    if (!editor_) return;
    switch (k.kind) {
      case KeyKind::Tab:
      case KeyKind::Down:
        moveTo(step(current_, true));
        return;
      case KeyKind::BackTab:
      case KeyKind::Up:
        moveTo(step(current_, false));
        return;
      default:
        break;
    }
    EditStep s = editor_->handle(k);
    switch (s.action) {
      case EditAction::Ignored:
        return;
      case EditAction::Changed:
        paintField(t_, editor_->field(), editor_->shown());
        return;
      case EditAction::Refused:
        refuse(std::move(s.message));
        return;
      case EditAction::Next:
        moveTo(step(current_, true));
        return;
      case EditAction::Previous:
        moveTo(step(current_, false));
        return;
      case EditAction::AutoExit:
        paintField(t_, editor_->field(), editor_->shown());
        // When the commit is refused, exitCode_ stays 0 and run goes on reading in this field.
        if (leaveField()) exitCode_ = key::fieldExit(current_);
        return;
    }
  }

  bool enterable(int n) const {
    return n >= 1 && n <= control_.fieldCount() && isEnterable(fieldOf(def_, n).kind) && !control_.protectMark(n);
  }

  // Follows next (or previous) links to the first field that can be entered; the table order
  // stands in for a missing link.
  int step(int from, bool forward) const {
    const int count = control_.fieldCount();
    int f = from;
    // At most count links are followed, so a ring of protected fields cannot loop forever. A
    // result of 0 means that no field to enter was found.
    for (int i = 0; i < count; ++i) {
      const ScreenField& field = fieldOf(def_, f);
      int link = forward ? field.next : field.previous;
      // With 3 fields and no link, forward from 3 gives 3 % 3 + 1 = 1, and back from 1 gives (1 +
      // 3 - 2) % 3 + 1 = 3.
      if (link < 1 || link > count) link = forward ? f % count + 1 : (f + count - 2) % count + 1;
      f = link;
      if (enterable(f)) return f;
    }
    return enterable(from) ? from : 0;
  }

  // The lowest-numbered cursor mark wins, and every mark is cleared so that it counts once.
  // Without a mark the field of the last call is used, and a number out of range becomes 1.
  int startField() {
    int start = 0;
    for (int n = 1; n <= control_.fieldCount(); ++n) {
      if (control_.cursorMark(n) && start == 0) start = n;
      control_.setCursorMark(n, false);
    }
    if (start == 0) start = control_.currentField;
    if (control_.fieldCount() == 0) return 0;
    if (start < 1 || start > control_.fieldCount()) start = 1;
    return enterable(start) ? start : step(start, true);
  }

  void enter(int n) {
    current_ = n;
    if (n == 0) {
      editor_.reset();
      return;
    }
    control_.currentField = n;
    editor_.emplace(fieldOf(def_, n), control_.field(n));
  }

  // Takes the entry into the field data; a refusal keeps the cursor in the field.
  bool leaveField() {
    if (!editor_) return true;
    if (std::string m = editor_->commit(); !m.empty()) {
      paintField(t_, editor_->field(), editor_->shown());  // a figure refused whole shows the value kept
      refuse(std::move(m));
      return false;
    }
    control_.setField(current_, editor_->stored());
    paintField(t_, editor_->field(), showStored(editor_->field().form, editor_->stored(), editor_->field().width));
    return true;
  }

  void moveTo(int n) {
    // step returns the current field when it finds no other; the entry then goes on without a
    // commit.
    if (n == current_ || n == 0) return;
    if (leaveField()) enter(n);
  }

  void refuse(std::string message) {
    // Kept apart from control_.messageText, so a refusal does not overwrite the caller's message.
    refusal_ = std::move(message);
    paintMessageLine();
  }

  void placeCursor() {
    if (editor_) {
      const ScreenField& f = editor_->field();
      t_.showCursor(f.row, f.col + editor_->cursorOffset());
    } else {
      t_.hideCursor();
    }
  }

  void paintMessageLine() {
    if (!refusal_.empty()) {
      paintMessage(t_, refusal_);
    } else if (control_.messageCode == message::kText) {
      paintMessage(t_, control_.messageText);
    } else if (control_.messageCode == message::kUnsupportedKey) {
      paintMessage(t_, text::kUnsupportedKey);
    } else {
      paintMessage(t_, {});
    }
  }

  void paintAll() {
    paintScreen(t_, def_, control_);
    // control_ still holds the value from before the edit, so paintScreen alone would hide what
    // has been typed.
    if (editor_) paintField(t_, editor_->field(), editor_->shown());
    paintMessageLine();
  }

  ScreenService& service_;
  Terminal& t_;
  const ScreenDef& def_;
  ScreenControl& control_;
  // Empty exactly while current_ is 0, that is, when no field is being entered.
  std::optional<FieldEditor> editor_;
  int current_ = 0;
  KeyCode exitCode_ = 0;
  std::string refusal_;
};

KeyCode ScreenService::show(const ScreenDef& def, ScreenControl& control) {
  assert(control.matches(def));
  KeyCode code = 0;
  try {
    code = ScreenCall(*this, def, control).run();
  } catch (...) {
    // Message code and display mode hold for one call, even one that ends by an exception; keyCode
    // then keeps its old value.
    control.messageCode = message::kNone;
    control.displayMode = DisplayMode::Normal;
    throw;
  }
  control.keyCode = code;
  control.messageCode = message::kNone;
  control.displayMode = DisplayMode::Normal;
  return code;
}

}  // namespace kv::screen
