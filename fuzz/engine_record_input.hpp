#pragma once
// The engine target's input order: the request record with its schedule rows moved to the end. The rows
// are results the engine clears, so a short input (373 bytes) already holds every input field up to the
// adjustable-rate terms, and a full 16,473-byte input is a whole record.

#include "request_layout.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv::fuzz {

namespace rq = kv::engine::request;

inline constexpr std::size_t kRowsFrom = rq::schedule.offset;
inline constexpr std::size_t kRowsTo = rq::schedule.offset + rq::schedule.size();
inline constexpr std::size_t kInputFieldsSize = rq::kSize - rq::schedule.size();

/// The record an input stands for; what the input does not reach stays binary zero, as a caller clears it.
inline std::vector<unsigned char> recordFromInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> record(rq::kSize, 0);
  const auto part = [&](std::size_t from, std::size_t to, std::size_t at) {
    if (size <= from) return;
    std::copy_n(data + from, std::min(size, to) - from, record.begin() + static_cast<std::ptrdiff_t>(at));
  };
  part(0, kRowsFrom, 0);
  part(kRowsFrom, kInputFieldsSize, kRowsTo);
  part(kInputFieldsSize, rq::kSize, kRowsFrom);
  return record;
}

/// The input that stands for a record's input fields (its schedule rows left out).
inline std::vector<unsigned char> inputFromRecord(const std::array<unsigned char, rq::kSize>& record) {
  std::vector<unsigned char> input(record.begin(), record.begin() + kRowsFrom);
  input.insert(input.end(), record.begin() + kRowsTo, record.end());
  return input;
}

}  // namespace kv::fuzz
