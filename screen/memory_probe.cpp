/*
 * Multiplies the system's count of available pages by the page size and words the result for the
 * message line.
 */
#include "screen/memory_probe.hpp"

#include "screen/messages.hpp"

#include <unistd.h>

namespace kv::screen {

std::uint64_t availableMemory() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // `sysconf` reports failure as -1, which must be caught before the unsigned casts.
  if (pages < 0 || pageSize < 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string memoryMessage(std::uint64_t bytes) {
  std::string number = std::to_string(bytes);
  if (number.size() < 9) number.insert(0, 9 - number.size(), ' ');
  return std::string(text::kMemoryPrefix) + number + std::string(text::kMemorySuffix);
}

}  // namespace kv::screen
