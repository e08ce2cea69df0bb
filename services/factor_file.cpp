/*
 * Locates the factor file in an ordered list of directories and answers record look-ups from a
 * copy in memory. FactorFileCache::read looks for the file each time and reloads only when its
 * identity has changed; readFound reuses what the last look-up left. The mutex guards held_ alone:
 * a loaded Held is never modified once published, so records are read outside the lock through a
 * shared pointer.
 */
#include "services/factor_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <system_error>

namespace kv::services {

namespace {

struct Located {
  std::filesystem::path path;
  std::optional<FileIdentity> identity;
};

// The first regular file of that name, so that a FIFO or a directory in the current directory is passed over.
Located locate(std::span<const std::filesystem::path> directories) {
  for (const auto& directory : directories) {
    const std::filesystem::path candidate = directory / factor_record::kFileName;
    if (auto identity = regularFileIdentity(candidate)) return {candidate, identity};
  }
  return {};
}

}  // namespace

std::array<std::filesystem::path, 2> factorFileDirectories(const std::filesystem::path& moduleDirectory) {
  return {std::filesystem::path("."), moduleDirectory};
}

FactorFileCheck checkFactorFile(const std::filesystem::path& moduleDirectory) {
  const auto directories = factorFileDirectories(moduleDirectory);
  const Located found = locate(directories);
  const auto shown = [](const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::absolute(path, ec).lexically_normal();
  };
  if (!found.identity) return {FactorFileState::Missing, shown(moduleDirectory / factor_record::kFileName)};
  KeyedRecords records;
  switch (records.load(found.path, kFactorFileLayout)) {
    case FileStatus::Ok:
      return {FactorFileState::Usable, shown(found.path)};
    case FileStatus::NotFound:
      return {FactorFileState::Missing, shown(found.path)};
    default:
      // Any other load status counts as damaged.
      return {FactorFileState::Damaged, shown(found.path)};
  }
}

FactorFileCache::FactorFileCache(std::span<const std::filesystem::path> directories) {
  const std::string name(factor_record::kFileName);
  for (const auto& directory : directories) {
    // the current directory is looked up anew each time: it is wherever the program is now
    if (directory == ".") {
      places_.push_back({AT_FDCWD, name});
      continue;
    }
    // O_PATH suffices for look-ups relative to the directory and needs no read permission on it.
    // If the open fails, the full path is kept instead and resolved again at each look-up, so a
    // directory that appears later is still found.
    const int fd = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    places_.push_back(fd >= 0 ? Place{fd, name} : Place{AT_FDCWD, (directory / name).string()});
  }
}

FactorFileCache::~FactorFileCache() {
  for (const Place& place : places_) {
    // AT_FDCWD is a marker, not a descriptor this object owns.
    if (place.directory != AT_FDCWD) ::close(place.directory);
  }
}

FileStatus FactorFileCache::read(ConstBytes key, Bytes record) {
  const Place* found = nullptr;
  std::optional<FileIdentity> identity;
  for (const Place& place : places_) {
    identity = regularFileIdentityAt(place.directory, place.name.c_str());
    if (identity) {
      found = &place;
      break;
    }
  }
  std::shared_ptr<const Held> held;
  {
    const std::lock_guard lock(mutex_);
    if (found == nullptr) {
      // Replacing held_ also drops records loaded earlier, so a following readFound reports
      // NotFound too.
      held_ = std::make_shared<Held>();  // NotFound, until a look-up finds a file
    } else if (!held_ || held_->records.identity() != *identity) {
      // Filled completely before it replaces held_; threads still reading the old one keep it
      // alive through their own pointers.
      auto fresh = std::make_shared<Held>();
      const int fd = openRegularFileAt(found->directory, found->name.c_str());
      // The file can vanish between the look-up and this open, hence the check of fd.
      fresh->status = fd < 0 ? FileStatus::NotFound : fresh->records.load(fd, kFactorFileLayout);
      if (fd >= 0) ::close(fd);
      held_ = std::move(fresh);
    }
    held = held_;
  }
  return readFrom(held, key, record);
}

FileStatus FactorFileCache::readFound(ConstBytes key, Bytes record) {
  std::shared_ptr<const Held> held;
  {
    const std::lock_guard lock(mutex_);
    held = held_;
  }
  // The lock has been released by now, which matters because read() takes the same non-recursive
  // mutex and would otherwise deadlock.
  return held ? readFrom(held, key, record) : read(key, record);
}

FileStatus FactorFileCache::readFrom(const std::shared_ptr<const Held>& held, ConstBytes key, Bytes record) const {
  // A failed load answers every key with its own status, without touching the records.
  if (held->status != FileStatus::Ok) return held->status;
  return held->records.read(key, record);
}

}  // namespace kv::services
