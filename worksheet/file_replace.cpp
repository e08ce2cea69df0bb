#include "file_replace.hpp"

#include "loan_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace kv::worksheet {

namespace {

// Hidden and with an ending of its own (never NAME.KV$), so a left-over one is never taken for the file itself.
std::filesystem::path scratchName(const std::filesystem::path& target, int attempt) {
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// NAME.KV$ exactly as the file window makes it.
bool isLoanFileName(std::string_view name) {
  constexpr std::string_view kExtension = ".KV$";
  if (name.size() <= kExtension.size() || name.substr(name.size() - kExtension.size()) != kExtension) return false;
  const std::optional<std::string> made = loanFileName(name.substr(0, name.size() - kExtension.size()));
  return made && *made == name;
}

// The process id of a scratch file that a save of a loan file, or of `target`, leaves when it is killed:
// exactly ".NAME.<pid>-<attempt>.tmp"; nothing for any other name.
std::optional<pid_t> scratchOwner(std::string_view entry, std::string_view target) {
  constexpr std::string_view kEnd = ".tmp";
  if (entry.size() < 1 + kEnd.size() || entry.front() != '.' || entry.substr(entry.size() - kEnd.size()) != kEnd) {
    return std::nullopt;
  }
  std::string_view rest = entry.substr(1, entry.size() - 1 - kEnd.size());  // NAME.<pid>-<attempt>
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view name = rest.substr(0, dot), tail = rest.substr(dot + 1);
  const std::size_t dash = tail.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view pid = tail.substr(0, dash), attempt = tail.substr(dash + 1);
  if (!allDigits(pid) || pid.size() > 9 || pid.front() == '0' || !allDigits(attempt) || attempt.size() > 2) {
    return std::nullopt;
  }
  if (name != target && !isLoanFileName(name)) return std::nullopt;
  return static_cast<pid_t>(std::atol(std::string(pid).c_str()));
}

// A save killed part way leaves its scratch file; the next save to the folder removes those whose process has
// gone, and only those: a running process (or one of another user, or this one) keeps its own.
void removeStaleScratchFiles(const std::filesystem::path& folder, std::string_view target) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  struct Closer {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  const std::unique_ptr<DIR, Closer> entries(::opendir(dir.c_str()));
  if (!entries) return;
  const int dirFd = ::dirfd(entries.get());
  while (const dirent* entry = ::readdir(entries.get())) {
    const std::optional<pid_t> owner = scratchOwner(entry->d_name, target);
    if (!owner || *owner == ::getpid()) continue;
    if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    (void)::unlinkat(dirFd, entry->d_name, 0);
  }
}

// The file a save writes: the name itself, or the end of the chain of links it starts (a link saved to stays
// a link). Nothing when the chain does not end.
std::optional<std::filesystem::path> saveTarget(const std::filesystem::path& path) {
  constexpr int kMaxLinks = 40;  // as the system counts before ELOOP
  std::filesystem::path target = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) return std::nullopt;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return std::nullopt;
}

// The scratch file takes the permission bits, and where the process may the owner and group, of the file it
// replaces; chown first, since it clears set-id bits.
void keepOwnerAndMode(int fd, const struct stat& replaced) {
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  (void)::fchmod(fd, replaced.st_mode & 07777);
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // a write that takes nothing and says nothing would loop for ever
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool replaceFile(const std::filesystem::path& path, std::string_view bytes) { return !replaceFileOrWhy(path, bytes); }

std::error_code replaceFileOrWhy(const std::filesystem::path& path, std::string_view bytes) {
  const auto failed = [](int code) { return std::error_code(code, std::generic_category()); };
  if (path.filename().empty()) return failed(EISDIR);
  const std::optional<std::filesystem::path> target = saveTarget(path);
  if (!target) return failed(ELOOP);
  struct stat replaced {};
  const bool replacing = ::lstat(target->c_str(), &replaced) == 0;
  // a device, FIFO, socket or directory is never replaced by a file, whatever link leads to it
  if (replacing && !S_ISREG(replaced.st_mode)) {
    return failed(S_ISDIR(replaced.st_mode) ? EISDIR : ENODEV);
  }
  removeStaleScratchFiles(target->parent_path(), target->filename().string());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path scratch = scratchName(*target, attempt);
    // private until it has the replaced file's bits, which may be narrower than the default
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return failed(errno);
    }
    if (replacing) keepOwnerAndMode(fd, replaced);
    int why = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) why = errno;
    if (::close(fd) != 0 && why == 0) why = errno;
    if (why == 0 && ::rename(scratch.c_str(), target->c_str()) != 0) why = errno;
    if (why == 0) return {};
    ::unlink(scratch.c_str());
    return failed(why);
  }
  return failed(EEXIST);
}

}  // namespace kv::worksheet
