// screen_demo: one screen of every field kind on the real terminal, for people and smoke tests.

#include "demo_screens.hpp"
#include "screen/ncurses_terminal.hpp"
#include "screen/screen_service.hpp"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace kv::screen;

// In the order of the form's field numbers: field n has label n - 1.
constexpr const char* kLabels[] = {"name", "term", "rate", "amount", "date", "box", "change"};

// Any key but End shows the same window again.
void showUntilEnd(ScreenService& screens, const ScreenDef& def, ScreenControl& control) {
  while (screens.show(def, control) != key::kEnd) {
  }
}

int run() {
  NcursesTerminal terminal;
  ScreenService screens(terminal, demo::kExitKeys);
  ScreenControl form(demo::kDemo);
  ScreenControl help(demo::kHelp);
  ScreenControl stored(demo::kStored);
  // Matches the field's zero-filled form; its allowed values are 13 and 25.
  form.setField(demo::kChange, "013");
  for (;;) {
    const KeyCode k = screens.show(demo::kDemo, form);
    if (k == key::kEnd) break;
    if (k == key::kF1) {
      showUntilEnd(screens, demo::kHelp, help);
    } else if (k == key::kF3) {
      for (int n = 1; n <= demo::kStoredLines; ++n) {
        stored.setField(n, std::string(kLabels[n - 1]) + " [" + std::string(form.field(n)) + "]");
      }
      showUntilEnd(screens, demo::kStored, stored);
    } else if (k == key::kEnter) {
      // Enter follows the field's next link, so from the last field it returns to the first.
      form.currentField = fieldOf(demo::kDemo, form.currentField).next;
    } else {
      // Set now for the next pass of the loop, which shows the form again.
      form.messageCode = message::kUnsupportedKey;
    }
  }
  screens.clearAtEnd();
  return 0;
}

}  // namespace

// Input that closes is a normal end with status 0. By the time an error is printed, unwinding has
// already destroyed the terminal object.
int main() {
  try {
    return run();
  } catch (const kv::screen::InputClosed&) {
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_demo: %s\n", e.what());
    return 1;
  }
}
