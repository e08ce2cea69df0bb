#include "file_replace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kv::worksheet {

namespace {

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

// Hidden and with an ending of its own, so a left-over one is never taken for the file itself.
std::filesystem::path scratchName(const std::filesystem::path& target, int attempt) {
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.filename().empty()) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path scratch = scratchName(path, attempt);
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(scratch.c_str(), path.c_str()) == 0) return true;
    ::unlink(scratch.c_str());
    return false;
  }
  return false;
}

}  // namespace kv::worksheet
