#include "printer.hpp"

#include "file_replace.hpp"

#include "services/file_access.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

extern char** environ;

namespace kv::worksheet {

namespace {

using Clock = std::chrono::steady_clock;

// A reader that goes away early must not end the program through SIGPIPE.
class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~BrokenPipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

PrintOutcome printed() { return PrintOutcome{true, {}}; }
PrintOutcome notPrinted(std::string reason) { return PrintOutcome{false, std::move(reason)}; }

std::string seconds(std::chrono::seconds limit) { return std::to_string(limit.count()) + " S"; }

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// All of `bytes` to a descriptor opened non-blocking, waiting for it to take more until `deadline`: 0 when
// written, ETIMEDOUT when it stopped taking them, else the write's errno.
int writeAllBefore(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (Clock::now() >= deadline) return ETIMEDOUT;
    pollfd ready{fd, POLLOUT, 0};
    // a closed reader shows as POLLERR; the next write says EPIPE
    if (::poll(&ready, 1, millisecondsUntil(deadline)) < 0 && errno != EINTR) return errno;
  }
  return 0;
}

// A report to a regular file replaces the earlier one only once it is whole on the disk (a full disk or a
// file-size limit leaves the earlier report as it was); a device or a FIFO is written in place.
PrintOutcome toFile(const std::string& path, std::string_view bytes, std::chrono::seconds timeLimit) {
  const services::FileKind kind = services::fileKindOf(path);
  switch (kind) {
    case services::FileKind::Missing:
    case services::FileKind::Regular: {
      const std::error_code failed = replaceFileOrWhy(path, bytes);
      return failed ? notPrinted(reasonOf(failed.value())) : printed();
    }
    case services::FileKind::Device:
    case services::FileKind::Fifo:
      break;
    case services::FileKind::Directory:
      return notPrinted("IT IS A FOLDER");
    case services::FileKind::Socket:
      return notPrinted("IT IS A SOCKET");
  }
  // O_NONBLOCK so that a FIFO nobody reads, or a device that stops taking bytes, is a failed print, not a
  // program that waits for ever
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return notPrinted(errno == ENXIO && kind == services::FileKind::Fifo ? "NO ONE READS IT" : reasonOf(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(fd);
    return notPrinted("IT CHANGED AS IT WAS OPENED");
  }
  int why = writeAllBefore(fd, bytes, Clock::now() + timeLimit);
  if (::close(fd) != 0 && why == 0 && errno != EINTR) why = errno;
  if (why == ETIMEDOUT) return notPrinted("NOT TAKEN WITHIN " + seconds(timeLimit));
  if (why == EPIPE) return notPrinted("THE READER WENT AWAY");
  return why == 0 ? printed() : notPrinted(reasonOf(why));
}

// The command's status once it ends, or nothing when it is still running at `deadline`.
std::optional<int> endedBy(pid_t child, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(child, &status, WNOHANG);
    if (got == child) return status;
    if (got < 0 && errno != EINTR) return 0;  // reaped elsewhere: nothing more to know of it
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(10), deadline - Clock::now()));
  }
}

// The command's whole process group: asked to end, then, after a grace, made to.
void stop(pid_t child) {
  ::kill(-child, SIGTERM);
  ::kill(child, SIGTERM);
  if (endedBy(child, Clock::now() + std::chrono::seconds(2))) return;
  ::kill(-child, SIGKILL);
  ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string statusReason(int status) {
  if (WIFSIGNALED(status)) return "THE COMMAND WAS ENDED BY SIGNAL " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status)) return "THE COMMAND DID NOT END";
  switch (WEXITSTATUS(status)) {
    case 126:
      return "THE COMMAND CANNOT BE RUN";
    case 127:
      return "NO SUCH COMMAND";
    default:
      return "THE COMMAND ENDED WITH STATUS " + std::to_string(WEXITSTATUS(status));
  }
}

// Spawns /bin/sh -c `command` reading `input`, in a process group of its own so that a stop reaches all it
// starts, with SIGPIPE as a command expects it rather than as the program keeps it while printing.
int spawnCommand(const std::string& command, int input, pid_t& child) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  // the screen belongs to the program: whatever the command says goes nowhere
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string shell = "/bin/sh", dashC = "-c", text = command;
  char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
  const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

PrintOutcome toCommand(const std::string& command, std::string_view bytes, std::chrono::seconds timeLimit) {
  if (command.find_first_not_of(' ') == std::string::npos) return notPrinted("NO COMMAND");
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return notPrinted(reasonOf(errno));
  pid_t child = 0;
  const int spawned = spawnCommand(command, ends[0], child);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    return notPrinted(reasonOf(spawned));
  }
  const Clock::time_point deadline = Clock::now() + timeLimit;
  const int flags = ::fcntl(ends[1], F_GETFL);
  const int written = flags < 0 || ::fcntl(ends[1], F_SETFL, flags | O_NONBLOCK) != 0
                          ? errno
                          : writeAllBefore(ends[1], bytes, deadline);
  ::close(ends[1]);  // the end of the report
  const std::optional<int> status = written == ETIMEDOUT ? std::nullopt : endedBy(child, deadline);
  if (!status) {
    stop(child);
    return notPrinted("STOPPED AFTER " + seconds(timeLimit));
  }
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return notPrinted(statusReason(*status));
  if (written == EPIPE) return notPrinted("THE COMMAND DID NOT READ THE WHOLE REPORT");
  return written == 0 ? printed() : notPrinted(reasonOf(written));
}

}  // namespace

std::string printerDestination(std::string_view setting) {
  return std::string(setting.empty() ? kDefaultPrinter : setting);
}

PrintOutcome sendToPrinter(std::string_view destination, std::string_view bytes, std::chrono::seconds timeLimit) {
  const BrokenPipeIgnored guard;
  if (!destination.empty() && destination.front() == '|') {
    return toCommand(std::string(destination.substr(1)), bytes, timeLimit);
  }
  if (destination.empty()) return notPrinted("NO PRINTER NAMED");
  return toFile(std::string(destination), bytes, timeLimit);
}

std::string printMessage(std::string_view destination, const PrintOutcome& outcome, std::size_t width) {
  const std::string_view head = outcome.printed ? "REPORT PRINTED TO " : "REPORT COULD NOT BE PRINTED TO ";
  const std::string tail = outcome.printed ? "" : ": " + outcome.reason;
  std::string shown(destination);
  // the reason matters more than the start of a long path: the path gives way, from the left
  constexpr std::string_view kCut = "...";
  if (!tail.empty() && head.size() + shown.size() + tail.size() > width &&
      head.size() + kCut.size() + tail.size() < width) {
    const std::size_t room = width - head.size() - kCut.size() - tail.size();
    shown = std::string(kCut) + shown.substr(shown.size() - std::min(room, shown.size()));
  }
  return std::string(head) + shown + tail;
}

std::string reasonOf(int error) {
  switch (error) {
    case ENOSPC:
      return "NO SPACE LEFT";
    case EDQUOT:
      return "DISK QUOTA EXCEEDED";
    case EFBIG:
      return "FILE TOO LARGE";
    case EACCES:
    case EPERM:
      return "PERMISSION DENIED";
    case EROFS:
      return "READ-ONLY FILE SYSTEM";
    case ENOENT:
      return "NO SUCH FOLDER";
    case ENOTDIR:
      return "A NAME ON THE WAY IS NOT A FOLDER";
    case EISDIR:
      return "IT IS A FOLDER";
    case ENODEV:
    case ENXIO:
      return "NO SUCH DEVICE";
    case ELOOP:
      return "TOO MANY LINKS";
    case ENAMETOOLONG:
      return "NAME TOO LONG";
    case EIO:
      return "INPUT/OUTPUT ERROR";
    case EPIPE:
      return "THE READER WENT AWAY";
    case EBUSY:
    case ETXTBSY:
      return "IT IS BUSY";
    default: {
      std::string text = std::strerror(error);
      std::transform(text.begin(), text.end(), text.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      return text;
    }
  }
}

}  // namespace kv::worksheet
