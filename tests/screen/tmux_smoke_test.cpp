// Starts the demonstration screen on the real ncurses back end inside a private tmux server,
// types into it and reads the pane back. Every wait is for a text on the pane, with a deadline.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>

#ifndef KV_SCREEN_DEMO
#error "KV_SCREEN_DEMO must name the screen_demo program"
#endif

namespace {

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string capture(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int rc = pclose(p);
  if (status != nullptr) *status = rc;
  return out;
}

bool haveTmux() {
  int status = -1;
  capture("command -v tmux >/dev/null 2>&1", &status);
  return status == 0;
}

class TmuxDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed, so the ncurses back end is not smoke-tested";
    socket_ = "kvscreen-" + std::to_string(getpid());
    const std::string program = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + quoted(KV_SCREEN_DEMO);
    int status = -1;
    capture(tmux("new-session -d -s demo -x 100 -y 30 " + quoted(program)) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << "tmux could not start the demo";
    started_ = true;
  }

  void TearDown() override {
    if (started_) capture(tmux("kill-server") + " >/dev/null 2>&1");
  }

  std::string tmux(const std::string& args) const { return "env -u TMUX tmux -L " + socket_ + " -f /dev/null " + args; }

  std::string pane() const { return capture(tmux("capture-pane -p -t demo") + " 2>/dev/null"); }

  void send(std::initializer_list<std::string> keys) const {
    std::string args = "send-keys -t demo";
    for (const std::string& k : keys) args += " " + quoted(k);
    capture(tmux(args));
  }

  // Polls the pane until `text` shows up, or fails with the pane as it was.
  ::testing::AssertionResult waitFor(const std::string& text) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::string last;
    while (std::chrono::steady_clock::now() < deadline) {
      last = pane();
      if (last.find(text) != std::string::npos) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << "\"" << text << "\" never appeared; the pane:\n" << last;
  }

  ::testing::AssertionResult waitForExit() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = -1;
      capture(tmux("has-session -t demo") + " >/dev/null 2>&1", &status);
      if (status != 0) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << "the demo did not end; the pane:\n" << pane();
  }

  std::string socket_;
  bool started_ = false;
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
  EXPECT_TRUE(waitFor("amount [015000000]"));
  EXPECT_TRUE(waitFor("rate [07125]"));
  EXPECT_TRUE(waitFor("date [011599]"));
  send({"End"});

  send({"Escape", "1"});
  EXPECT_TRUE(waitFor("HELP SCREEN")) << "Esc 1 stands for F1";
  send({"End"});

  send({"Escape", "-"});
  EXPECT_TRUE(waitFor("Memory available = "));
  EXPECT_TRUE(waitFor(" Bytes."));

  send({"99", "Tab"});
  EXPECT_TRUE(waitFor("*** Allowed: 13 or 25 ***")) << "the cursor came round to the payment change";

  capture(tmux("resize-window -t demo -x 70 -y 20"));
  EXPECT_TRUE(waitFor("needs at least 80 columns and 25 lines"));
  capture(tmux("resize-window -t demo -x 100 -y 30"));
  EXPECT_TRUE(waitFor("Borrower name:      JANE DOE")) << "painted again after the resize";

  send({"BSpace", "BSpace", "25", "End"});
  EXPECT_TRUE(waitForExit());
}

}  // namespace
