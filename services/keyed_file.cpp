#include "services/keyed_file.hpp"

#include "services/keyed_file_format.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace kv::services {

namespace {

bool layoutUsable(KeyedLayout layout) {
  return layout.keyLength >= 1 && layout.keyLength <= layout.recordLength &&
         layout.recordLength <= keyed_header::kMaxRecordLength;
}

bool seekTo(std::FILE* f, std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
  return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace

std::string_view statusCode(FileStatus status) {
  switch (status) {
    case FileStatus::Ok: return "00";
    case FileStatus::DuplicateKey: return "22";
    case FileStatus::NoRecord: return "23";
    case FileStatus::Damaged: return "30";
    case FileStatus::NotFound: return "35";
    case FileStatus::WrongLayout: return "39";
    case FileStatus::LogicError: return "92";
  }
  return "92";
}

FileStatus KeyedFile::open(const std::filesystem::path& path, KeyedLayout layout) {
  if (isOpen() || !layoutUsable(layout)) return FileStatus::LogicError;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return FileStatus::NotFound;
  std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) return FileStatus::NotFound;

  std::array<unsigned char, keyed_header::kSize> header{};
  if (std::fread(header.data(), 1, header.size(), f.get()) != header.size()) return FileStatus::WrongLayout;
  const ConstBytes h{header};
  if (readText(h, keyed_header::magic) != keyed_header::kMagic) return FileStatus::WrongLayout;
  if (!isValid(h, keyed_header::recordLength) || !isValid(h, keyed_header::keyLength) ||
      !isValid(h, keyed_header::recordCount)) {
    return FileStatus::Damaged;
  }
  const auto recordLength = static_cast<std::size_t>(kv::read(h, keyed_header::recordLength).units());
  const auto keyLength = static_cast<std::size_t>(kv::read(h, keyed_header::keyLength).units());
  const auto count = static_cast<std::uint64_t>(kv::read(h, keyed_header::recordCount).units());
  if (recordLength != layout.recordLength || keyLength != layout.keyLength) return FileStatus::WrongLayout;

  // 10^10 records of at most 10^6 bytes cannot overflow 64 bits.
  const std::uint64_t expected = keyed_header::kSize + count * recordLength;
  if (fseeko(f.get(), 0, SEEK_END) != 0) return FileStatus::Damaged;
  const off_t size = ftello(f.get());
  if (size < 0 || static_cast<std::uint64_t>(size) != expected) return FileStatus::Damaged;

  file_ = std::move(f);
  layout_ = layout;
  count_ = count;
  if (const FileStatus order = checkOrder(); order != FileStatus::Ok) {
    file_.reset();
    count_ = 0;
    return order;
  }
  return FileStatus::Ok;
}

// A binary search on unsorted keys could miss records that exist, so order is proven once at open.
FileStatus KeyedFile::checkOrder() {
  if (!seekTo(file_.get(), keyed_header::kSize)) return FileStatus::Damaged;
  std::vector<unsigned char> previous(layout_.keyLength);
  std::vector<unsigned char> current(layout_.recordLength);
  for (std::uint64_t i = 0; i < count_; ++i) {
    if (std::fread(current.data(), 1, current.size(), file_.get()) != current.size()) return FileStatus::Damaged;
    if (i > 0 && std::memcmp(previous.data(), current.data(), layout_.keyLength) >= 0) return FileStatus::Damaged;
    std::copy_n(current.begin(), layout_.keyLength, previous.begin());
  }
  return FileStatus::Ok;
}

FileStatus KeyedFile::readAt(std::uint64_t index, std::size_t length, unsigned char* into) {
  if (!seekTo(file_.get(), keyed_header::kSize + index * layout_.recordLength)) return FileStatus::Damaged;
  if (std::fread(into, 1, length, file_.get()) != length) return FileStatus::Damaged;
  return FileStatus::Ok;
}

FileStatus KeyedFile::read(ConstBytes key, Bytes record) {
  if (!isOpen() || key.size() != layout_.keyLength || record.size() != layout_.recordLength) {
    return FileStatus::LogicError;
  }
  std::vector<unsigned char> probe(layout_.keyLength);
  std::uint64_t low = 0;
  std::uint64_t high = count_;
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (const FileStatus s = readAt(mid, probe.size(), probe.data()); s != FileStatus::Ok) return s;
    const int order = std::memcmp(probe.data(), key.data(), key.size());
    if (order == 0) {
      std::vector<unsigned char> found(layout_.recordLength);
      if (const FileStatus s = readAt(mid, found.size(), found.data()); s != FileStatus::Ok) return s;
      // the file may have been rewritten since it was opened
      if (std::memcmp(found.data(), key.data(), key.size()) != 0) return FileStatus::Damaged;
      std::copy(found.begin(), found.end(), record.begin());
      return FileStatus::Ok;
    }
    if (order < 0) low = mid + 1;
    else high = mid;
  }
  return FileStatus::NoRecord;
}

FileStatus KeyedFile::close() {
  if (!isOpen()) return FileStatus::LogicError;
  const bool closed = std::fclose(file_.release()) == 0;
  count_ = 0;
  return closed ? FileStatus::Ok : FileStatus::Damaged;
}

}  // namespace kv::services
