/*
 * Opens keyed files, proves them sound against a declared layout and finds records by binary
 * search, either on disk through an open descriptor or in a copy held in memory. Both ways share
 * one sequence: the magic gives the header size, checkHeader compares the header with the layout
 * and the file size, then the checksum and the strictly rising key order are checked. The searches
 * rest on that order, so a read is answered only after open or load has returned Ok.
 */
#include "services/keyed_file.hpp"

#include "services/keyed_file_format.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/crc.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace kv::services {

namespace {

// A key of at least one byte that fits in the record also makes recordLength at least 1, so
// checkRecords can divide by it. The upper limit is what the six-digit header field can state.
bool layoutUsable(KeyedLayout layout) {
  return layout.keyLength >= 1 && layout.keyLength <= layout.recordLength &&
         layout.recordLength <= keyed_header::kMaxRecordLength;
}

/// Bytes read at a time while the order is checked.
constexpr std::size_t kScanBytes = 1 << 16;

/// The largest file held in memory: a factor file is a few hundred kilobytes, so anything near this is not one.
constexpr std::uint64_t kMaxHeldBytes = std::uint64_t{1} << 28;

// What the header says: its own size and the record count, and the checksum when it has one.
struct Header {
  std::size_t size = 0;
  std::uint64_t count = 0;
  // Empty for a version 1 header, and load then skips the comparison.
  std::optional<std::uint32_t> checksum;
};

// The header's size from its magic; nothing for a file that is not a keyed file of a version we read.
std::optional<std::size_t> headerSizeOf(ConstBytes magic, KeyedLayout layout) {
  const std::string_view m(reinterpret_cast<const char*>(magic.data()), magic.size());
  if (m == keyed_header::kMagic) return keyed_header::kSize;
  // A layout that requires a checksum turns version 1 away here, which open and load report as
  // WrongLayout.
  if (m == keyed_header_v1::kMagic && !layout.checksumRequired) return keyed_header_v1::kSize;
  return std::nullopt;
}

// The header states the declared layout and a record count that the file's size agrees with.
FileStatus checkHeader(ConstBytes header, KeyedLayout layout, off_t fileSize, Header& found) {
  // The digits are checked before they are converted, so other characters in these fields end as
  // Damaged and are not taken for lengths.
  if (!isValid(header, keyed_header::recordLength) || !isValid(header, keyed_header::keyLength) ||
      !isValid(header, keyed_header::recordCount)) {
    return FileStatus::Damaged;
  }
  const auto recordLength = static_cast<std::size_t>(kv::read(header, keyed_header::recordLength).units());
  const auto keyLength = static_cast<std::size_t>(kv::read(header, keyed_header::keyLength).units());
  found.size = header.size();
  found.count = static_cast<std::uint64_t>(kv::read(header, keyed_header::recordCount).units());
  // The header's size stands for its version: 48 bytes carry a checksum at offset 30, while the 32
  // bytes of version 1 have two blanks there.
  if (header.size() == keyed_header::kSize) {
    if (!isValid(header, keyed_header::checksum)) return FileStatus::Damaged;
    const std::int64_t sum = kv::read(header, keyed_header::checksum).units();
    // Ten digits can state up to 9999999999, but a CRC-32 ends at 4294967295. Without this test
    // the cast below would wrap a larger number into a plausible sum.
    if (sum > std::int64_t{UINT32_MAX}) return FileStatus::Damaged;
    found.checksum = static_cast<std::uint32_t>(sum);
  }
  // Tested before the size, so a sound file of another layout is reported as WrongLayout and not
  // as Damaged. The size must then match exactly: three 20-byte records after a 48-byte header
  // make 108 bytes, and 107 or 109 are refused.
  if (recordLength != layout.recordLength || keyLength != layout.keyLength) return FileStatus::WrongLayout;
  // 10^10 records of at most 10^6 bytes cannot overflow 64 bits.
  if (fileSize < 0 || static_cast<std::uint64_t>(fileSize) != found.size + found.count * recordLength) {
    return FileStatus::Damaged;
  }
  return FileStatus::Ok;
}

// The header's checksum, begun: the records are added to it as they are read.
boost::crc_32_type headerSum(ConstBytes header) {
  boost::crc_32_type sum;
  // Stops just before the checksum field, since the sum cannot cover its own digits.
  sum.process_bytes(header.data(), keyed_header::kSummedHeaderBytes);
  return sum;
}

// Reads from the descriptor's current position, so successive calls continue where the last one
// ended. One read may deliver less than was asked, hence the loop; the end of the file before
// `length` bytes gives false, and a length of zero succeeds without reading.
bool readFully(int fd, unsigned char* into, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::read(fd, into + done, length - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::string_view statusCode(FileStatus status) {
  switch (status) {
    case FileStatus::Ok:
      return "00";
    case FileStatus::DuplicateKey:
      return "22";
    case FileStatus::NoRecord:
      return "23";
    case FileStatus::Damaged:
      return "30";
    case FileStatus::NotFound:
      return "35";
    case FileStatus::WrongLayout:
      return "39";
    case FileStatus::LogicError:
      return "92";
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, so a
  // compiler can warn when a new status is not handled.
  return "92";
}

// The source is left with -1, so its destructor does not close the descriptor this object now
// owns.
KeyedFile::KeyedFile(KeyedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), layout_(other.layout_), count_(std::exchange(other.count_, 0)),
      headerSize_(other.headerSize_) {}

KeyedFile& KeyedFile::operator=(KeyedFile&& other) noexcept {
  // Without this test, assigning an object to itself would close its own descriptor and then keep
  // the stale number.
  if (this != &other) {
    if (isOpen()) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    layout_ = other.layout_;
    count_ = std::exchange(other.count_, 0);
    headerSize_ = other.headerSize_;
  }
  return *this;
}

KeyedFile::~KeyedFile() {
  if (isOpen()) ::close(fd_);
}

FileStatus KeyedFile::open(const std::filesystem::path& path, KeyedLayout layout) {
  // A second open is refused before anything changes, so the file already open stays usable.
  if (isOpen() || !layoutUsable(layout)) return FileStatus::LogicError;
  const int fd = openRegularFile(path);
  if (fd < 0) return FileStatus::NotFound;
  struct stat info {};
  // Asks the descriptor and not the path, so the size belongs to the file that was opened even if
  // the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return FileStatus::NotFound;
  }
  // Set before the checks because readAt and checkRecords work through these members; from here on
  // each failure must leave through `refuse`.
  fd_ = fd;
  layout_ = layout;
  count_ = 0;

  const auto refuse = [this](FileStatus status) {
    ::close(fd_);
    fd_ = -1;
    return status;
  };
  std::array<unsigned char, keyed_header::kSize> header{};
  // A view of the buffer's first 8 bytes, still zero here; the read below fills it.
  const ConstBytes magic(header.data(), keyed_header::magic.info.length);
  // A file too short for the magic or its header is no keyed file, so readAt's Damaged is replaced
  // by WrongLayout.
  if (readAt(0, magic.size(), header.data()) != FileStatus::Ok) return refuse(FileStatus::WrongLayout);
  const std::optional<std::size_t> headerSize = headerSizeOf(magic, layout);
  if (!headerSize) return refuse(FileStatus::WrongLayout);
  if (readAt(0, *headerSize, header.data()) != FileStatus::Ok) return refuse(FileStatus::WrongLayout);
  const ConstBytes headerBytes(header.data(), *headerSize);
  Header found;
  if (const FileStatus s = checkHeader(headerBytes, layout, info.st_size, found); s != FileStatus::Ok) return refuse(s);
  // checkRecords takes the count and the start of the records from these members, so they must be
  // set before it is called.
  count_ = found.count;
  headerSize_ = found.size;
  if (const FileStatus checked = checkRecords(headerBytes); checked != FileStatus::Ok) {
    count_ = 0;
    return refuse(checked);
  }
  return FileStatus::Ok;
}

// A binary search on unsorted keys could miss records that exist, so order is proven once at open, and the
// checksum with it: a changed byte in a record would otherwise be read as if it were true.
FileStatus KeyedFile::checkRecords(ConstBytes header) const {
  // Records longer than 65536 bytes would give 0, and the loop would not advance. 100-byte records
  // are read 655 at a time, 100000-byte records one at a time.
  const std::size_t perScan = std::max<std::size_t>(1, kScanBytes / layout_.recordLength);
  std::vector<unsigned char> chunk(perScan * layout_.recordLength);
  // A copy of the last key, because the record before a chunk's first one is overwritten when the
  // next chunk is read.
  std::vector<unsigned char> previous(layout_.keyLength);
  boost::crc_32_type sum = headerSum(header);
  for (std::uint64_t first = 0; first < count_; first += perScan) {
    // The last chunk may be shorter: 1000 records at 655 a scan are read as 655 and then 345.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(perScan, count_ - first));
    const std::uint64_t offset = headerSize_ + first * layout_.recordLength;
    if (readAt(offset, n * layout_.recordLength, chunk.data()) != FileStatus::Ok) return FileStatus::Damaged;
    sum.process_bytes(chunk.data(), n * layout_.recordLength);
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char* key = chunk.data() + i * layout_.recordLength;
      // The very first record has no predecessor. Equal keys fail as well as falling ones, so a
      // key names at most one record.
      if (first + i > 0 && std::memcmp(previous.data(), key, layout_.keyLength) >= 0) return FileStatus::Damaged;
      std::copy_n(key, layout_.keyLength, previous.begin());
    }
  }
  // A version 1 header has no sum to compare with, so for it only the order counts.
  if (header.size() == keyed_header::kSize &&
      sum.checksum() != static_cast<std::uint32_t>(kv::read(header, keyed_header::checksum).units())) {
    return FileStatus::Damaged;
  }
  return FileStatus::Ok;
}

// Uses pread, which leaves the descriptor's file position alone, so each call states its full
// offset.
FileStatus KeyedFile::readAt(std::uint64_t offset, std::size_t length, unsigned char* into) const {
  std::size_t done = 0;
  while (done < length) {
    // The offset is cast to the signed off_t below, so a value beyond its 64-bit range is refused
    // first.
    if (offset + done > static_cast<std::uint64_t>(INT64_MAX)) return FileStatus::Damaged;
    const ssize_t got = ::pread(fd_, into + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return FileStatus::Damaged;  // an error, or the file ends early
    done += static_cast<std::size_t>(got);
  }
  return FileStatus::Ok;
}

FileStatus KeyedFile::read(ConstBytes key, Bytes record) {
  if (!isOpen() || key.size() != layout_.keyLength || record.size() != layout_.recordLength) {
    return FileStatus::LogicError;
  }
  const auto offsetOf = [this](std::uint64_t index) { return headerSize_ + index * layout_.recordLength; };
  // Bytes from the disk land here first, so a failed or mismatched read leaves the caller's
  // `record` untouched.
  std::vector<unsigned char> found(layout_.recordLength);
  std::uint64_t low = 0;
  std::uint64_t high = count_;
  while (low < high) {
    // Written this way so that the sum cannot overflow. With 5 records the first probe is 2; a
    // larger key sets low to 3 and the next probe is 4.
    const std::uint64_t mid = low + (high - low) / 2;
    // A probe reads the key alone; the whole record is read once, after a match.
    if (const FileStatus s = readAt(offsetOf(mid), key.size(), found.data()); s != FileStatus::Ok) return s;
    const int order = std::memcmp(found.data(), key.data(), key.size());
    if (order == 0) {
      if (const FileStatus s = readAt(offsetOf(mid), found.size(), found.data()); s != FileStatus::Ok) return s;
      // the file may have been rewritten since it was opened
      if (std::memcmp(found.data(), key.data(), key.size()) != 0) return FileStatus::Damaged;
      std::copy(found.begin(), found.end(), record.begin());
      return FileStatus::Ok;
    }
    // If the key exists, its index stays within low up to but not including high; the loop ends
    // with NoRecord when that range is empty.
    if (order < 0) low = mid + 1;
    else high = mid;
  }
  return FileStatus::NoRecord;
}

FileStatus KeyedFile::close() {
  if (!isOpen()) return FileStatus::LogicError;
  // The descriptor is given up before the result is known, so a failed close is not repeated by
  // the destructor.
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  count_ = 0;
  return closed ? FileStatus::Ok : FileStatus::Damaged;
}

}  // namespace kv::services

namespace kv::services {

FileStatus KeyedRecords::load(const std::filesystem::path& path, KeyedLayout layout) {
  const int fd = openRegularFile(path);
  if (fd < 0) {
    *this = KeyedRecords();
    return FileStatus::NotFound;
  }
  // The other overload leaves the descriptor open, so it is closed here whatever the status.
  const FileStatus status = load(fd, layout);
  ::close(fd);
  return status;
}

FileStatus KeyedRecords::load(int fd, KeyedLayout layout) {
  *this = KeyedRecords();
  layout_ = layout;
  if (!layoutUsable(layout)) return FileStatus::LogicError;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileStatus::NotFound;
  // Taken before the contents are checked, so the identity is also known for a file that a later
  // check refuses.
  identity_ = identityOf(info);

  std::array<unsigned char, keyed_header::kSize> header{};
  const ConstBytes magic(header.data(), keyed_header::magic.info.length);
  if (!readFully(fd, header.data(), magic.size())) return FileStatus::WrongLayout;
  const std::optional<std::size_t> headerSize = headerSizeOf(magic, layout);
  if (!headerSize) return FileStatus::WrongLayout;
  // The magic has already been consumed, so only the rest follows: 40 bytes for version 2, 24 for
  // version 1.
  if (!readFully(fd, header.data() + magic.size(), *headerSize - magic.size())) return FileStatus::WrongLayout;
  const ConstBytes headerBytes(header.data(), *headerSize);
  Header found;
  if (const FileStatus s = checkHeader(headerBytes, layout, info.st_size, found); s != FileStatus::Ok) return s;
  const std::uint64_t count = found.count;
  // Tested before the allocation, so a huge file is refused without asking for its memory. The
  // limit is 2^28, or 268435456 bytes.
  if (count * layout.recordLength > kMaxHeldBytes) return FileStatus::Damaged;
  std::vector<unsigned char> records(static_cast<std::size_t>(count * layout.recordLength));
  if (!readFully(fd, records.data(), records.size())) return FileStatus::Damaged;
  if (found.checksum) {
    boost::crc_32_type sum = headerSum(headerBytes);
    sum.process_bytes(records.data(), records.size());
    if (sum.checksum() != *found.checksum) return FileStatus::Damaged;
  }
  // Neighbours lie side by side in memory, so no key is copied as in checkRecords. With no record
  // or one, the loop does not run.
  for (std::size_t i = 1; i < count; ++i) {
    const unsigned char* key = records.data() + i * layout.recordLength;
    if (std::memcmp(key - layout.recordLength, key, layout.keyLength) >= 0) return FileStatus::Damaged;
  }
  // The members take the records only after the last check, so an earlier return leaves loaded_
  // false and read answers LogicError.
  records_ = std::move(records);
  count_ = count;
  loaded_ = true;
  return FileStatus::Ok;
}

FileStatus KeyedRecords::read(ConstBytes key, Bytes record) const {
  if (!loaded_ || key.size() != layout_.keyLength || record.size() != layout_.recordLength)
    return FileStatus::LogicError;
  // The same halving as KeyedFile::read, on memory that cannot change beneath it, so the key needs
  // no second comparison.
  std::size_t low = 0;
  std::size_t high = static_cast<std::size_t>(count_);
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const unsigned char* found = records_.data() + mid * layout_.recordLength;
    const int order = std::memcmp(found, key.data(), key.size());
    if (order == 0) {
      std::copy_n(found, layout_.recordLength, record.begin());
      return FileStatus::Ok;
    }
    if (order < 0) low = mid + 1;
    else high = mid;
  }
  return FileStatus::NoRecord;
}

}  // namespace kv::services
