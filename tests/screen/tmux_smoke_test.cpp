// Starts the demonstration screen on the real ncurses back end inside a private tmux server,
// types into it and reads the pane back. Every wait is for a text on the pane, with a deadline.

#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <string>

#ifndef KV_SCREEN_DEMO
#error "KV_SCREEN_DEMO must name the screen_demo program"
#endif

namespace {

using namespace kv::testing;

// The session name and window name go to the base class, and the resize commands below address the
// same "demo" name, so both must change together.
class TmuxDemo : public ::testing::Test, protected TmuxSession {
 protected:
  TmuxDemo() : TmuxSession("kvscreen", "demo") {}
  void SetUp() override {
    // A skip or a failed assertion in SetUp keeps the test body from running without a session.
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed, so the ncurses back end is not smoke-tested";
    // The UTF-8 locale is set for the demo itself, so the box-drawing check does not depend on the
    // caller's settings.
    ASSERT_TRUE(start("env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + shellQuoted(KV_SCREEN_DEMO)))
        << "tmux could not start the demo";
  }
};

TEST_F(TmuxDemo, TypesIntoTheRealTerminalAndReadsThePaneBack) {
  ASSERT_TRUE(waitFor("SCREEN SERVICE DEMO"));
  EXPECT_TRUE(waitFor("\u2554\u2550\u2550\u2550")) << "the double frame uses box-drawing characters";

  send({"JANE DOE", "Tab", "360", "Tab", "7.125", "Tab", "150,000.00", "Tab", "011599", "Tab", "x", "Tab"});
  EXPECT_TRUE(waitFor("$  150,000.00"));
  EXPECT_TRUE(waitFor("01/15/99"));
  EXPECT_TRUE(waitFor(" 7.125"));
  EXPECT_TRUE(waitFor("[X] Adjustable rate"));

  send({"F3"});
  // Stored without point or commas: 150,000.00 becomes 15000000 units in nine digits.
  EXPECT_TRUE(waitFor("amount [015000000]"));
  EXPECT_TRUE(waitFor("rate [07125]"));
  EXPECT_TRUE(waitFor("date [011599]"));
  send({"End"});

  send({"Escape", "1"});
  EXPECT_TRUE(waitFor("HELP SCREEN")) << "Esc 1 stands for F1";
  send({"End"});

  send({"Escape", "-"});
  EXPECT_TRUE(waitFor("Memory available = "));
  // Only the wording is checked, since the number depends on the machine.
  EXPECT_TRUE(waitFor(" Bytes."));

  send({"99", "Tab"});
  EXPECT_TRUE(waitFor("*** Allowed: 13 or 25 ***")) << "the cursor came round to the payment change";

  // 70 by 20 is too small in both directions, so the notice must replace the screen until the pane
  // grows again.
  commandOutput(tmux("resize-window -t demo -x 70 -y 20"));
  EXPECT_TRUE(waitFor("needs at least 80 columns and 25 lines"));
  commandOutput(tmux("resize-window -t demo -x 100 -y 30"));
  EXPECT_TRUE(waitFor("Borrower name:      JANE DOE")) << "painted again after the resize";

  // The refused 99 is still in the field, and has to be erased before the allowed 25 lets End
  // finish the program.
  send({"BSpace", "BSpace", "25", "End"});
  EXPECT_TRUE(waitForExit());
}

}  // namespace
