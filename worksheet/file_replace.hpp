#pragma once
/// Replacing a whole file at once: the bytes go to a scratch file beside it, renamed over it once on the disk.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace kv::worksheet {

/// Writes all of `bytes` to `fd`, again after an interruption; false once a write is refused (errno says why).
bool writeAll(int fd, std::string_view bytes);

/// False when the file could not be written; then any earlier file of that name is as it was and no
/// scratch file is left. A file replaced keeps its permission bits (and owner and group where the process
/// may set them); a name that is a symbolic link has the file it points to replaced, so the link stays.
/// Only a regular file is replaced: a directory, FIFO, socket or device (named or reached through links) is a
/// failed write that touches nothing. Scratch files that killed saves left in the folder are removed first,
/// those of a loan file or of this name whose process is no longer running.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

/// As replaceFile, saying why it failed: empty when the file was replaced; EISDIR for a folder, ENODEV for
/// any other name that is no regular file, ELOOP for links without end, else the failed call's own errno.
std::error_code replaceFileOrWhy(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kv::worksheet
