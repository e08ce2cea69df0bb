#pragma once
/// The factor file KORVALD.002: where it is found, what state it is in, and its records held in memory.

#include "services/factor_record.hpp"
#include "services/file_access.hpp"
#include "services/keyed_file.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv::services {

/// The factor file's layout: 60-byte records keyed by plan code, rate and term, in a file with a checksum (a
/// changed byte in a factor would otherwise give a wrong payment without a word).
inline constexpr KeyedLayout kFactorFileLayout{factor_record::kSize, factor_record::kKeyLength, true};

/// Where the factor file is looked for, in order: the current directory, then beside the factor service.
std::array<std::filesystem::path, 2> factorFileDirectories(const std::filesystem::path& moduleDirectory);

/// Changed: usable now, but not the file that was there when the loan began, so a refusal met on the way may
/// have been its doing (a file swapped or rewritten while loans compute).
enum class FactorFileState { Usable, Missing, Unreadable, Damaged, Changed };

struct FactorFileCheck {
  FactorFileState state = FactorFileState::Missing;
  std::filesystem::path path;  ///< the file found, or the one beside the service when there is none
};

/// Finds and checks the factor file as the factor service does, so that a caller whose graduated loan got no
/// payment can tell the user which file is missing, damaged or cannot be read. A file that cannot be read is
/// passed over for the next place, as a missing one is; it is the one named when no later place has a file.
FactorFileCheck checkFactorFile(const std::filesystem::path& moduleDirectory);

/// What tells the factor file found now from another, looked up without reading it (nothing when there is none):
/// taken before a graduated loan is computed, for checkFactorFileSince.
std::optional<FileIdentity> factorFileIdentity(const std::filesystem::path& moduleDirectory);

/// As checkFactorFile, but Changed for a usable file that is not the one `before` tells.
FactorFileCheck checkFactorFileSince(const std::filesystem::path& moduleDirectory,
                                     const std::optional<FileIdentity>& before);

/// The factor file's records, read and checked once and kept while the file found is the one that was read
/// (same device, inode, size and modification time); safe to use from several threads.
class FactorFileCache {
 public:
  /// Looks in `directories` in order; each one but "." is held open, so that a look-up is one name, not a path.
  explicit FactorFileCache(std::span<const std::filesystem::path> directories);
  FactorFileCache(const FactorFileCache&) = delete;
  FactorFileCache& operator=(const FactorFileCache&) = delete;
  ~FactorFileCache();

  /// Finds the factor file (the first regular file of that name that can be opened) and copies the record of
  /// `key` into `record`. NotFound when no directory holds one; the load's status when it is damaged.
  FileStatus read(ConstBytes key, Bytes record);

  /// The same from the file found by the last look-up, without looking again (a look-up when there was none).
  FileStatus readFound(ConstBytes key, Bytes record);

 private:
  struct Place {
    int directory;     // an open directory, or AT_FDCWD
    std::string name;  // the file's name in it, or its whole path when the directory could not be opened
  };
  struct Held {
    FileStatus status = FileStatus::NotFound;
    KeyedRecords records;
  };

  FileStatus readFrom(const std::shared_ptr<const Held>& held, ConstBytes key, Bytes record) const;

  std::vector<Place> places_;
  std::mutex mutex_;
  std::shared_ptr<const Held> held_;      // what the last look-up found
  std::shared_ptr<const Held> previous_;  // the last file read, kept while it is unchanged
};

}  // namespace kv::services
