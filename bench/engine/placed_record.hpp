#pragma once
// A record-sized place a given number of bytes past a 4,096-byte boundary, for the engine's timing programs:
// where a caller's record sits is one thing a call's cost must not depend on.

#include <cstdlib>
#include <memory>

namespace kv::bench {

inline constexpr std::size_t kPage = 4096;

class PlacedRecord {
 public:
  explicit PlacedRecord(std::size_t offset)
      : memory_(static_cast<unsigned char*>(std::aligned_alloc(kPage, kPage * 6)), &std::free),
        bytes_(memory_.get() + offset) {
    if (!memory_) std::abort();
  }
  unsigned char* data() const { return bytes_; }

 private:
  std::unique_ptr<unsigned char, decltype(&std::free)> memory_;
  unsigned char* bytes_;
};

}  // namespace kv::bench
