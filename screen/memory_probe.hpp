#pragma once
/// Free memory for the memory message.

#include <cstdint>
#include <string>

namespace kv::screen {

/// Physical memory the system has free now, in bytes.
std::uint64_t availableMemory();

/// "Memory available = " and the bytes right-aligned in 9 columns (wider when needed), " Bytes.".
std::string memoryMessage(std::uint64_t bytes);

}  // namespace kv::screen
