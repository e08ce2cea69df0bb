#include "printer.hpp"

#include "file_replace.hpp"

#include "services/file_access.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace kv::worksheet {

namespace {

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

// A report to a regular file replaces the earlier one only once it is whole on the disk (a full disk or a
// file-size limit leaves the earlier report as it was); a device's writes, or a FIFO's, are not examined.
bool toFile(const std::string& path, std::string_view bytes) {
  switch (services::fileKindOf(path)) {
    case services::FileKind::Missing:
    case services::FileKind::Regular:
      return replaceFile(path, bytes);
    case services::FileKind::Device:
    case services::FileKind::Fifo:
      break;
    case services::FileKind::Directory:
    case services::FileKind::Socket:
      return false;
  }
  // O_NONBLOCK so that a FIFO nobody reads is a failed print, not a program that waits for ever
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode)) ||
      flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;  // swapped for something else since it was looked at
  }
  (void)writeAll(fd, bytes);
  ::close(fd);
  return true;
}

bool toCommand(const std::string& command, std::string_view bytes) {
  if (command.find_first_not_of(' ') == std::string::npos) return false;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // the screen belongs to the program: whatever the command says goes nowhere
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::string shell = "/bin/sh", dashC = "-c", text = command;
  char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    return false;
  }
  writeAll(ends[1], bytes);
  ::close(ends[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string printerDestination(std::string_view setting) {
  return std::string(setting.empty() ? kDefaultPrinter : setting);
}

bool sendToPrinter(std::string_view destination, std::string_view bytes) {
  const BrokenPipeIgnored guard;
  if (!destination.empty() && destination.front() == '|') return toCommand(std::string(destination.substr(1)), bytes);
  return toFile(std::string(destination), bytes);
}

}  // namespace kv::worksheet
