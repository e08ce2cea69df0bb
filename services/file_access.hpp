#pragma once
/// How every program of ours opens a file it reads, and how a file-size limit shows: as a failed write.

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kv::services {

/// A descriptor open for reading (blocking, closed on exec) when `path` names a regular file, through any
/// symbolic links; -1 with errno ENOENT when it names a FIFO, directory, device or socket, as for a file
/// that is not there. The check is made on the open file, so nothing can be swapped in between, and the
/// open itself never waits for a writer.
int openRegularFile(const std::filesystem::path& path);

/// The same for `name` relative to the open directory `directory` (or AT_FDCWD).
int openRegularFileAt(int directory, const char* name);

/// What a name is, through any symbolic links: what a message says of a file that is not one to read or
/// replace.
enum class FileKind { Missing, Regular, Directory, Fifo, Device, Socket };

/// The kind of what `path` names, following links; a link that points nowhere is Missing.
FileKind fileKindOf(const std::filesystem::path& path);

/// "a directory", "a FIFO", "a device" or "a socket"; empty for Missing and Regular.
std::string_view kindName(FileKind kind);

/// What tells one version of a file from another without reading it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::timespec modified{};
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
  }
};

FileIdentity identityOf(const struct stat& info);

/// The identity of the regular file `path` names (through links); nullopt when it names nothing regular.
std::optional<FileIdentity> regularFileIdentity(const std::filesystem::path& path);

/// The same for `name` relative to the open directory `directory` (or AT_FDCWD).
std::optional<FileIdentity> regularFileIdentityAt(int directory, const char* name);

/// For the rest of the run a write beyond the file-size limit fails with EFBIG instead of ending the
/// process through SIGXFSZ, so that a save or a report can say it failed and the program goes on.
void ignoreFileSizeSignal();

}  // namespace kv::services
