#pragma once
/// Keyed files: fixed-length records read by a key made of each record's first bytes.

#include "decimal/codec.hpp"
#include "services/file_access.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::services {

/// The outcome of a keyed-file operation; statusCode gives its two characters.
enum class FileStatus : unsigned char {
  Ok,            // "00"
  DuplicateKey,  // "22" writer: two records share a key
  NoRecord,      // "23" no record with the key
  Damaged,       // "30" size, order, checksum or header digits disagree, or the file failed under a read or write
  NotFound,      // "35" open: no such file, or it cannot be opened
  WrongLayout,   // "39" open: not a keyed file, or its record or key length is not the one declared
  LogicError,    // "92" not open, already open, or a key or record of the wrong length
};

/// The two-character status, "00" for success.
std::string_view statusCode(FileStatus status);

/// Record and key length a caller declares for the file it opens or writes, and whether the file must carry
/// a checksum (a file of the first version, without one, is otherwise still read).
struct KeyedLayout {
  std::size_t recordLength = 0;
  std::size_t keyLength = 0;
  bool checksumRequired = false;
};

/// One keyed file open for reading. Reads go to the disk; nothing is cached between them.
class KeyedFile {
 public:
  KeyedFile() = default;
  KeyedFile(const KeyedFile&) = delete;
  KeyedFile& operator=(const KeyedFile&) = delete;
  KeyedFile(KeyedFile&& other) noexcept;
  KeyedFile& operator=(KeyedFile&& other) noexcept;
  ~KeyedFile();

  /// Opens for keyed reading and checks the whole file against `layout` first; a damaged file stays closed.
  FileStatus open(const std::filesystem::path& path, KeyedLayout layout);

  /// Copies the record whose key is `key` into `record`; `record` is left as it was unless the status is Ok.
  FileStatus read(ConstBytes key, Bytes record);

  FileStatus close();

  bool isOpen() const { return fd_ >= 0; }

 private:
  FileStatus readAt(std::uint64_t offset, std::size_t length, unsigned char* into) const;
  FileStatus checkRecords(ConstBytes header) const;

  int fd_ = -1;
  KeyedLayout layout_{};
  std::uint64_t count_ = 0;
  std::size_t headerSize_ = 0;
};

/// A whole keyed file held in memory: checked once when it is loaded, then read by key without the disk.
class KeyedRecords {
 public:
  /// Reads the file and checks it as KeyedFile::open does; on failure nothing is held.
  FileStatus load(const std::filesystem::path& path, KeyedLayout layout);

  /// The same from `fd`, a regular file open for reading at its start (see openRegularFile); it stays open.
  FileStatus load(int fd, KeyedLayout layout);

  /// Copies the record whose key is `key` into `record` (a binary search); `record` is left as it was unless
  /// the status is Ok.
  FileStatus read(ConstBytes key, Bytes record) const;

  /// The file as it was when it was loaded.
  const FileIdentity& identity() const { return identity_; }

 private:
  KeyedLayout layout_{};
  std::uint64_t count_ = 0;
  bool loaded_ = false;
  std::vector<unsigned char> records_;
  FileIdentity identity_{};
};

}  // namespace kv::services
