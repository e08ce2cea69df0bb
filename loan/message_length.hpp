#pragma once
/// How long a refusal's message may be: a bad value is quoted in it, and a huge one must not make a huge
/// message (a batch's result line, an API call's error object).

#include <cstddef>
#include <string>

namespace kv::loan {

/// The most bytes of a message; the batch, the API and the portfolio cut there alike.
inline constexpr std::size_t kMostMessageBytes = 200;

/// The message cut to kMostMessageBytes, never in the middle of a UTF-8 character.
inline std::string cutMessage(std::string message) {
  if (message.size() <= kMostMessageBytes) return message;
  std::size_t end = kMostMessageBytes;
  while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
  message.resize(end);
  return message;
}

}  // namespace kv::loan
