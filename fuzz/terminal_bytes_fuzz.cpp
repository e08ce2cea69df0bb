// Any bytes from the terminal, at any pace, through the real key decoder (ncurses over a pseudo-terminal):
// escape sequences whole, cut short or spread over pauses around the escape delay and the sequence gap,
// UTF-8 good and bad, control bytes. Whatever came, the decoder is back to typing plain keys afterwards: a key
// typed after a pause is read as itself, so nothing is swallowed or left waiting.
//
// The terminal may also change size between chunks, to one too small for the screen and back: the screen is
// drawn again (or the "too small" notice), and the keys typed while it is too small are dropped.
//
// Input: chunks of [head][pause][bytes...]: head % 32 bytes are written, then the writer waits pause % 64 ms
// (half a second in all at most, so that a run stays short); a head of 0xE0 or more then sets the terminal's
// size from the pause byte.

#include "screen/ncurses_terminal.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kv::screen;
using namespace std::chrono_literals;

void check(bool ok) {
  if (!ok) std::abort();
}

struct Size {
  unsigned short rows, cols;
};
// clang-format off
constexpr Size kSizes[] = {{25, 80}, {24, 80}, {25, 79}, {43, 132}, {10, 40}, {60, 200}, {1, 1}, {25, 80}};
// clang-format on

struct Chunk {
  std::string bytes;
  std::chrono::milliseconds pause;
  std::optional<Size> resize;
};

// SIGWINCH for the reader alone, as in the program, which has one thread: here it would break the other
// threads' waits.
void onlyTheReaderIsResized() {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  ::pthread_sigmask(SIG_BLOCK, &resize, nullptr);
}

// The pseudo-terminal the decoder reads as its keyboard; what the screen writes to it is drained and dropped.
struct Pty {
  int master = -1;
  std::unique_ptr<NcursesTerminal> terminal;
  std::thread drain;
  Pty() {
    int slave = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    check(::openpty(&master, &slave, nullptr, nullptr, &size) == 0);
    check(::dup2(slave, STDIN_FILENO) >= 0 && ::dup2(slave, STDOUT_FILENO) >= 0);
    ::close(slave);
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    terminal = std::make_unique<NcursesTerminal>();
    const int out = ::dup(master);
    drain = std::thread([out] {
      onlyTheReaderIsResized();
      char buffer[4096];
      // a drain that stopped would leave the screen's next refresh waiting for ever on a full terminal
      for (;;) {
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0 && !(n < 0 && errno == EINTR)) break;
      }
    });
    drain.detach();
  }
};

Pty& pty() {
  static Pty p;
  return p;
}

// What a terminal emulator does when its window changes: the new size on the terminal, then SIGWINCH.
void resize(int master, Size size, pthread_t reader) {
  winsize w{};
  w.ws_row = size.rows;
  w.ws_col = size.cols;
  check(::ioctl(master, TIOCSWINSZ, &w) == 0);
  ::pthread_kill(reader, SIGWINCH);
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    check(n > 0);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)pty();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 512) return -1;
  std::vector<Chunk> chunks;
  std::chrono::milliseconds paused{0};
  bool resized = false;
  for (std::size_t i = 0; i + 2 <= size;) {
    const std::size_t length = std::min<std::size_t>(data[i] % 32, size - i - 2);
    const auto pause = std::min(std::chrono::milliseconds(data[i + 1] % 64), 500ms - paused);
    paused += pause;
    std::optional<Size> next;
    if (data[i] >= 0xE0) next = kSizes[data[i + 1] % std::size(kSizes)];
    resized = resized || next.has_value();
    chunks.push_back({std::string(reinterpret_cast<const char*>(data + i + 2), length), pause, next});
    i += 2 + length;
  }
  Pty& p = pty();
  // keys a run before left unread (its own mark came first) are not this run's
  while (p.terminal->readKeyWithin(0ms)) {
  }
  std::atomic<bool> written{false};
  const pthread_t reader = ::pthread_self();
  std::thread writer([&] {
    onlyTheReaderIsResized();
    for (const Chunk& c : chunks) {
      // Ctrl-C, Ctrl-Z and Ctrl-\ the terminal takes for its signals, and signals no one: nothing runs in front of it
      writeAll(p.master, c.bytes);
      if (c.resize) resize(p.master, *c.resize, reader);
      std::this_thread::sleep_for(c.pause);
    }
    if (resized) resize(p.master, kSizes[0], reader);
    std::this_thread::sleep_for(120ms);  // past the escape delay and the sequence gap
    // said before the mark is written, or the reader could take the mark before it knows it is the mark
    written = true;
    writeAll(p.master, "\r#");
  });
  // every key the bytes make, then the two typed after the pause: Enter (or what a cut-short character made
  // of it) and the mark itself
  bool marked = false;
  for (int keys = 0; keys < 10000 && !marked; ++keys) {
    const std::optional<Key> key = p.terminal->readKeyWithin(2000ms);
    if (!key) break;
    marked = written && *key == charKey(U'#');
  }
  writer.join();
  check(marked);
  return 0;
}
