/*
 * Opens, classifies and identifies files, reporting failure through return values. The path
 * overloads pass AT_FDCWD to the directory-relative ones, so relative paths start at the current
 * directory. Opening checks the descriptor it already holds, while the kind and identity look-ups
 * examine the name.
 */
#include "services/file_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kv::services {

int openRegularFile(const std::filesystem::path& path) { return openRegularFileAt(AT_FDCWD, path.c_str()); }

int openRegularFileAt(int directory, const char* name) {
  // O_NONBLOCK so that a FIFO with no writer cannot hold the open; a regular file ignores it
  const int fd = ::openat(directory, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // Set after close, which may itself change errno.
    errno = ENOENT;
    return -1;
  }
  // Only the open needed O_NONBLOCK; the other status flags are kept when it is cleared.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int why = errno;
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

FileKind fileKindOf(const std::filesystem::path& path) {
  struct stat info {};
  // Any stat failure counts as Missing, including a path directory that may not be searched.
  if (::stat(path.c_str(), &info) != 0) return FileKind::Missing;
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  if (S_ISDIR(info.st_mode)) return FileKind::Directory;
  if (S_ISFIFO(info.st_mode)) return FileKind::Fifo;
  if (S_ISSOCK(info.st_mode)) return FileKind::Socket;
  return FileKind::Device;  // character and block devices, and anything else that is no file
}

std::string_view kindName(FileKind kind) {
  switch (kind) {
    case FileKind::Directory:
      return "a directory";
    case FileKind::Fifo:
      return "a FIFO";
    case FileKind::Device:
      return "a device";
    case FileKind::Socket:
      return "a socket";
    case FileKind::Missing:
    case FileKind::Regular:
      break;
  }
  return {};
}

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

std::optional<FileIdentity> regularFileIdentity(const std::filesystem::path& path) {
  return regularFileIdentityAt(AT_FDCWD, path.c_str());
}

std::optional<FileIdentity> regularFileIdentityAt(int directory, const char* name) {
  struct stat info {};
  // Flags of 0 follow symbolic links, as the openat above does, so both judge the link's target.
  if (::fstatat(directory, name, &info, 0) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return identityOf(info);
}

void ignoreFileSizeSignal() {
  struct sigaction ignore {};
  // The disposition belongs to the whole process, so one call covers every thread.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace kv::services
