// Starts the built KORVALD inside a private tmux server from a directory of its own, so the help file
// must be found beside the program; goes through the title screen, one help page and End. Every wait is
// for a text on the pane, with a deadline.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>

#ifndef KV_KORVALD
#error "KV_KORVALD must name the built program"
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

class KorvaldInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed, so the program is not smoke-tested on a real terminal";
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-korvald-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    socket_ = "korvald-" + std::to_string(getpid());
    const std::string program = "cd " + quoted(dir_.string()) + " && env LANG=C.UTF-8 LC_ALL=C.UTF-8 KORVALD_TITLE='SMOKE TEST' " +
                                quoted(KV_KORVALD) + "; echo $? > status";
    int status = -1;
    capture(tmux("new-session -d -s korvald -x 100 -y 30 " + quoted("sh -c " + quoted(program))) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << "tmux could not start the program";
    started_ = true;
  }

  void TearDown() override {
    if (started_) capture(tmux("kill-server") + " >/dev/null 2>&1");
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  std::string tmux(const std::string& args) const { return "env -u TMUX tmux -L " + socket_ + " -f /dev/null " + args; }

  std::string pane() const { return capture(tmux("capture-pane -p -t korvald") + " 2>/dev/null"); }

  void send(std::initializer_list<std::string> keys) const {
    std::string args = "send-keys -t korvald";
    for (const std::string& k : keys) args += " " + quoted(k);
    capture(tmux(args));
  }

  ::testing::AssertionResult waitFor(const std::string& text, bool present = true) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::string last;
    while (std::chrono::steady_clock::now() < deadline) {
      last = pane();
      if ((last.find(text) != std::string::npos) == present) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << "\"" << text << "\" never " << (present ? "appeared" : "went")
                                         << "; the pane:\n" << last;
  }

  ::testing::AssertionResult waitForExit() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = -1;
      capture(tmux("has-session -t korvald") + " >/dev/null 2>&1", &status);
      if (status != 0) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << "the program did not end; the pane:\n" << pane();
  }

  std::filesystem::path dir_;
  std::string socket_;
  bool started_ = false;
};

TEST_F(KorvaldInTmux, TitleHelpPageAndEnd) {
  ASSERT_TRUE(waitFor("Press any key to continue"));
  EXPECT_TRUE(waitFor("Version    1.00"));
  send({"x"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  EXPECT_TRUE(waitFor("SMOKE TEST"));

  send({"Tab", "F1"});
  ASSERT_TRUE(waitFor("HELP SCREEN"));
  EXPECT_TRUE(waitFor("DESCRIPTION / COMMENTS")) << "description line 2 shows the page of line 1";
  send({"Enter"});
  EXPECT_TRUE(waitFor("HELP SCREEN")) << "only END leaves the window";
  send({"End"});
  EXPECT_TRUE(waitFor("HELP SCREEN", false));
  EXPECT_TRUE(waitFor("Term in months:"));

  send({"End"});
  ASSERT_TRUE(waitForExit());
  std::ifstream status(dir_ / "status");
  std::string code;
  status >> code;
  EXPECT_EQ(code, "0");
}

}  // namespace
