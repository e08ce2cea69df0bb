// Any file contents: opening and reading a keyed file never crashes, and whatever a read finds carries its key.

#include "services/keyed_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path scratchFile() {
  return std::filesystem::temp_directory_path() / ("kv-keyed-fuzz-" + std::to_string(::getpid()));
}

void probe(const std::filesystem::path& path, kv::services::KeyedLayout layout, const std::uint8_t* data,
           std::size_t size) {
  using kv::services::FileStatus;
  kv::services::KeyedFile file;
  if (file.open(path, layout) != FileStatus::Ok) {
    std::vector<unsigned char> record(layout.recordLength);
    std::vector<unsigned char> key(layout.keyLength);
    if (file.read(key, record) != FileStatus::LogicError) std::abort();
    return;
  }
  // keys from the tail of the input, and the first record's own key
  std::vector<std::vector<unsigned char>> keys;
  for (std::size_t at = 0; at + layout.keyLength <= size && keys.size() < 4; at += layout.keyLength) {
    keys.emplace_back(data + size - at - layout.keyLength, data + size - at);
  }
  // the first record starts after the header of the file's version
  const std::size_t first = size >= 8 && std::memcmp(data, "KVKEYED2", 8) == 0 ? 48 : 32;
  if (size >= first + layout.keyLength) keys.emplace_back(data + first, data + first + layout.keyLength);
  for (const auto& key : keys) {
    std::vector<unsigned char> record(layout.recordLength);
    const FileStatus s = file.read(key, record);
    if (s == FileStatus::Ok && std::memcmp(record.data(), key.data(), key.size()) != 0) std::abort();
    if (s != FileStatus::Ok && s != FileStatus::NoRecord) std::abort();
  }
  if (file.close() != FileStatus::Ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  if (!written) {
    std::remove(path.c_str());
    return 0;
  }
  // the factor file's layout and the help file's
  probe(path, {60, 10, true}, data, size);
  probe(path, {65, 5}, data, size);
  std::remove(path.c_str());  // nothing is left behind when the run ends
  return 0;
}
