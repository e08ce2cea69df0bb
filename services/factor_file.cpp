#include "services/factor_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <system_error>

namespace kv::services {

namespace {

struct Located {
  std::filesystem::path path;
  int fd = -1;                       // open for reading when a file was found
  std::filesystem::path unreadable;  // the first regular file passed over because it cannot be opened
};

// The first regular file of that name that opens, so that a FIFO or a directory in the current directory, or a
// file there that cannot be read, is passed over.
Located locate(std::span<const std::filesystem::path> directories) {
  Located found;
  for (const auto& directory : directories) {
    const std::filesystem::path candidate = directory / factor_record::kFileName;
    if (!regularFileIdentity(candidate)) continue;
    const int fd = openRegularFile(candidate);
    if (fd >= 0) {
      found.path = candidate;
      found.fd = fd;
      return found;
    }
    if (found.unreadable.empty()) found.unreadable = candidate;
  }
  return found;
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
  if (found.fd < 0) {
    if (!found.unreadable.empty()) return {FactorFileState::Unreadable, shown(found.unreadable)};
    return {FactorFileState::Missing, shown(moduleDirectory / factor_record::kFileName)};
  }
  KeyedRecords records;
  const FileStatus loaded = records.load(found.fd, kFactorFileLayout);
  ::close(found.fd);
  switch (loaded) {
    case FileStatus::Ok:
      return {FactorFileState::Usable, shown(found.path)};
    case FileStatus::NotFound:
      return {FactorFileState::Missing, shown(found.path)};
    default:
      return {FactorFileState::Damaged, shown(found.path)};
  }
}

std::optional<FileIdentity> factorFileIdentity(const std::filesystem::path& moduleDirectory) {
  for (const auto& directory : factorFileDirectories(moduleDirectory)) {
    if (auto identity = regularFileIdentity(directory / factor_record::kFileName)) return identity;
  }
  return std::nullopt;
}

FactorFileCheck checkFactorFileSince(const std::filesystem::path& moduleDirectory,
                                     const std::optional<FileIdentity>& before) {
  FactorFileCheck check = checkFactorFile(moduleDirectory);
  if (check.state == FactorFileState::Usable && factorFileIdentity(moduleDirectory) != before) {
    check.state = FactorFileState::Changed;
  }
  return check;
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
  std::shared_ptr<const Held> held;
  {
    const std::lock_guard lock(mutex_);
    held_.reset();
    for (const Place& place : places_) {
      const std::optional<FileIdentity> identity = regularFileIdentityAt(place.directory, place.name.c_str());
      if (!identity) continue;
      if (previous_ && previous_->records.identity() == *identity) {
        held_ = previous_;  // the file read before, unchanged
        break;
      }
      const int fd = openRegularFileAt(place.directory, place.name.c_str());
      if (fd < 0) continue;  // one that cannot be read is passed over, as a missing one is
      auto fresh = std::make_shared<Held>();
      fresh->status = fresh->records.load(fd, kFactorFileLayout);
      ::close(fd);
      held_ = std::move(fresh);
      break;
    }
    if (held_ == nullptr) held_ = std::make_shared<Held>();  // NotFound, until a look-up finds a file
    else previous_ = held_;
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
