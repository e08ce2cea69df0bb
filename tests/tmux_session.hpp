#pragma once
// A program of ours in a private tmux server: keys sent, the pane read back, waits on texts rather than on time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <thread>

namespace kv::testing {

/// `s` as one word for /bin/sh.
inline std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

/// What the command prints; its exit status into `status` when given.
inline std::string commandOutput(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int rc = pclose(p);
  if (status != nullptr) *status = rc;
  return out;
}

inline bool haveTmux() {
  int status = -1;
  commandOutput("command -v tmux >/dev/null 2>&1", &status);
  return status == 0;
}

class TmuxSession {
 public:
  /// A server of this process's own; `session` names the one window it runs.
  TmuxSession(std::string server, std::string session)
      : socket_(std::move(server) + "-" + std::to_string(getpid())), session_(std::move(session)) {}
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession() { stop(); }

  /// Ends the server and whatever still runs in it.
  void stop() {
    if (started_) commandOutput(tmux("kill-server") + " >/dev/null 2>&1");
    started_ = false;
  }

  /// Starts `command` (a shell command line) in a 100x30 window; false when tmux refused.
  bool start(const std::string& command) {
    int status = -1;
    // A sanitizer build's leak check at exit stops the world with a tracer; when the session's terminal is torn
    // down under it, the two wait on each other for ever and the program spins on after the test. The program's
    // leaks are checked by the tests that drive it on the virtual terminal.
    const std::string noLeakCheck = "export ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"; ";
    commandOutput(
        tmux("new-session -d -s " + session_ + " -x 100 -y 30 " + shellQuoted(noLeakCheck + command)) + " 2>&1",
        &status);
    started_ = status == 0;
    return started_;
  }

  std::string tmux(const std::string& args) const { return "env -u TMUX tmux -L " + socket_ + " -f /dev/null " + args; }

  std::string pane() const { return commandOutput(tmux("capture-pane -p -t " + session_) + " 2>/dev/null"); }

  void send(std::initializer_list<std::string> keys) const {
    std::string args = "send-keys -t " + session_;
    for (const std::string& k : keys) args += " " + shellQuoted(k);
    commandOutput(tmux(args));
  }

  /// Polls the pane until `text` shows (or, with `present` false, has gone), or fails with the pane as it was.
  ::testing::AssertionResult waitFor(const std::string& text, bool present = true) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    std::string last;
    while (std::chrono::steady_clock::now() < deadline) {
      last = pane();
      if ((last.find(text) != std::string::npos) == present) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << "\"" << text << "\" never " << (present ? "appeared" : "went")
                                         << "; the pane:\n"
                                         << last;
  }

  ::testing::AssertionResult waitForExit() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = -1;
      commandOutput(tmux("has-session -t " + session_) + " >/dev/null 2>&1", &status);
      if (status != 0) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << "the program did not end; the pane:\n" << pane();
  }

 private:
  std::string socket_;
  std::string session_;
  bool started_ = false;
};

}  // namespace kv::testing
