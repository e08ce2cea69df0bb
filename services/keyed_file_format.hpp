#pragma once
/// On-disk form of a keyed file: a 32-byte text header, then fixed-length records in ascending key order.
///
/// The key of a record is its first keyLength bytes, compared as unsigned bytes; no two records share a key.
/// The file is exactly headerSize + recordCount x recordLength bytes long.

#include "decimal/record.hpp"

#include <array>
#include <string_view>

namespace kv::services::keyed_header {

inline constexpr std::size_t kSize = 32;
inline constexpr std::string_view kMagic = "KVKEYED1";

// clang-format off
//                                                             name            offset length
inline constexpr auto magic        = text                  ("magic",             0,     8);
inline constexpr auto recordLength = display<6, 0, false>  ("recordLength",      8,     6);
inline constexpr auto keyLength    = display<6, 0, false>  ("keyLength",        14,     6);
inline constexpr auto recordCount  = display<10, 0, false> ("recordCount",      20,    10);
inline constexpr auto unused       = reserved              ("reserved",         30,     2);
// clang-format on

inline constexpr std::array kLayout{magic.info, recordLength.info, keyLength.info, recordCount.info, unused.info};
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");
static_assert(kMagic.size() == 8);

/// The largest record length the header can state.
inline constexpr std::size_t kMaxRecordLength = 999999;

}  // namespace kv::services::keyed_header
