#include "file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool replaceFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.filename().empty()) return false;
  const std::optional<std::filesystem::path> target = saveTarget(path);
  if (!target) return false;
  struct stat replaced {};
  const bool replacing = ::stat(target->c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path scratch = scratchName(*target, attempt);
    // private until it has the replaced file's bits, which may be narrower than the default
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (replacing) keepOwnerAndMode(fd, replaced);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(scratch.c_str(), target->c_str()) == 0) return true;
    ::unlink(scratch.c_str());
    return false;
  }
  return false;
}

}  // namespace kv::worksheet
