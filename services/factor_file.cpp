#include "services/factor_file.hpp"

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
    case FileStatus::Ok: return {FactorFileState::Usable, shown(found.path)};
    case FileStatus::NotFound: return {FactorFileState::Missing, shown(found.path)};
    default: return {FactorFileState::Damaged, shown(found.path)};
  }
}

FileStatus FactorFileCache::read(std::span<const std::filesystem::path> directories, ConstBytes key, Bytes record) {
  const Located found = locate(directories);
  if (!found.identity) return FileStatus::NotFound;
  std::shared_ptr<const Held> held;
  {
    const std::lock_guard lock(mutex_);
    if (!held_ || held_->records.identity() != *found.identity) {
      auto fresh = std::make_shared<Held>();
      fresh->status = fresh->records.load(found.path, kFactorFileLayout);
      held_ = std::move(fresh);
    }
    held = held_;
  }
  if (held->status != FileStatus::Ok) return held->status;
  return held->records.read(key, record);
}

}  // namespace kv::services
