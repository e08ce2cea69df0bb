/*
 * Gathers records in memory and writes them as one version 2 keyed file in the order the reader's
 * binary search needs. Records are added first; write then sorts their indices, refuses equal
 * keys, builds the header with its checksum and replaces the target only once the new file is
 * complete. Writing leaves the gathered records as they are.
 */
#include "services/keyed_file_writer.hpp"

#include "services/keyed_file_format.hpp"

#include <boost/crc.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <system_error>

namespace kv::services {

KeyedFileWriter::KeyedFileWriter(KeyedLayout layout) : layout_(layout) {}

bool KeyedFileWriter::layoutUsable() const {
  return layout_.keyLength >= 1 && layout_.keyLength <= layout_.recordLength &&
         layout_.recordLength <= keyed_header::kMaxRecordLength;
}

FileStatus KeyedFileWriter::add(ConstBytes record) {
  if (!layoutUsable() || record.size() != layout_.recordLength) return FileStatus::LogicError;
  // Records lie end to end, so record i starts at i x recordLength, which size() and write() rely
  // on.
  records_.insert(records_.end(), record.begin(), record.end());
  return FileStatus::Ok;
}

FileStatus KeyedFileWriter::write(const std::filesystem::path& path) const {
  if (!layoutUsable()) return FileStatus::LogicError;
  const std::size_t n = size();
  // The header's record count has ten digits.
  if (n > 9999999999ULL) return FileStatus::LogicError;
  const auto at = [&](std::size_t i) { return records_.data() + i * layout_.recordLength; };
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts indices, so the records themselves are not moved: keys B, A, C give the order 1, 0, 2.
  // memcmp compares unsigned bytes, as the reader does.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return std::memcmp(at(a), at(b), layout_.keyLength) < 0; });
  // After sorting, equal keys are neighbours, so one pass finds them.
  for (std::size_t i = 1; i < n; ++i) {
    if (std::memcmp(at(order[i - 1]), at(order[i]), layout_.keyLength) == 0) return FileStatus::DuplicateKey;
  }

  std::array<unsigned char, keyed_header::kSize> header{};
  const Bytes h{header};
  writeText(h, keyed_header::magic, keyed_header::kMagic);
  kv::write(h, keyed_header::recordLength,
            decltype(keyed_header::recordLength)::Value::fromUnits(static_cast<std::int64_t>(layout_.recordLength)));
  kv::write(h, keyed_header::keyLength,
            decltype(keyed_header::keyLength)::Value::fromUnits(static_cast<std::int64_t>(layout_.keyLength)));
  kv::write(h, keyed_header::recordCount,
            decltype(keyed_header::recordCount)::Value::fromUnits(static_cast<std::int64_t>(n)));
  writeText(h, keyed_header::unused, "");
  boost::crc_32_type sum;
  sum.process_bytes(header.data(), keyed_header::kSummedHeaderBytes);
  // Summed in sorted order, the order in which the records are written and read back, and after
  // the fields before the checksum have been filled in.
  for (std::size_t i = 0; i < n; ++i) sum.process_bytes(at(order[i]), layout_.recordLength);
  kv::write(h, keyed_header::checksum, decltype(keyed_header::checksum)::Value::fromUnits(sum.checksum()));

  std::filesystem::path temporary = path;
  // The temporary file lies in the target's directory, so the rename stays within one file system.
  temporary += ".tmp";
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> f(std::fopen(temporary.c_str(), "wb"));
  if (!f) return FileStatus::Damaged;
  bool ok = std::fwrite(header.data(), 1, header.size(), f.get()) == header.size();
  for (std::size_t i = 0; ok && i < n; ++i) {
    ok = std::fwrite(at(order[i]), 1, layout_.recordLength, f.get()) == layout_.recordLength;
  }
  // release() keeps the Closer from closing a second time. fclose stands first so that it runs
  // even after a failed write, and its result counts because buffered bytes may reach the disk
  // only now.
  ok = (std::fclose(f.release()) == 0) && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, path, ec);
  if (!ok || ec) {
    // Reuses `ec`, so a failed removal goes unreported; the answer is Damaged either way.
    std::filesystem::remove(temporary, ec);
    return FileStatus::Damaged;
  }
  return FileStatus::Ok;
}

}  // namespace kv::services
