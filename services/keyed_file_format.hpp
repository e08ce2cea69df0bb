#pragma once
/// On-disk form of a keyed file: a text header, then fixed-length records in ascending key order.
///
/// The key of a record is its first keyLength bytes, compared as unsigned bytes; no two records share a key.
/// The file is exactly the header's size + recordCount x recordLength bytes long. The header written is
/// version 2, whose checksum (CRC-32 of the header's first 30 bytes and every record byte, as ten digits)
/// tells a damaged file from a good one; version 1 (32 bytes, no checksum) is still read where a layout
/// allows it.

#include "decimal/record.hpp"

#include <array>
#include <string_view>

namespace kv::services::keyed_header {

inline constexpr std::size_t kSize = 48;
inline constexpr std::string_view kMagic = "KVKEYED2";

// clang-format off
//                                                             name            offset length
inline constexpr auto magic        = text                  ("magic",             0,     8);
inline constexpr auto recordLength = display<6, 0, false>  ("recordLength",      8,     6);
inline constexpr auto keyLength    = display<6, 0, false>  ("keyLength",        14,     6);
inline constexpr auto recordCount  = display<10, 0, false> ("recordCount",      20,    10);
inline constexpr auto checksum     = display<10, 0, false> ("checksum",         30,    10);
inline constexpr auto unused       = reserved              ("reserved",         40,     8);
// clang-format on

inline constexpr std::array kLayout{magic.info,       recordLength.info, keyLength.info,
                                    recordCount.info, checksum.info,     unused.info};
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");
static_assert(kMagic.size() == 8);

/// The bytes the checksum covers besides the records: everything before it.
inline constexpr std::size_t kSummedHeaderBytes = checksum.info.offset;

/// The largest record length the header can state.
inline constexpr std::size_t kMaxRecordLength = 999999;

}  // namespace kv::services::keyed_header

namespace kv::services::keyed_header_v1 {

/// The first version: the same fields up to the record count, then two blanks, and no checksum.
inline constexpr std::size_t kSize = 32;
inline constexpr std::string_view kMagic = "KVKEYED1";
inline constexpr auto unused = reserved("reserved", 30, 2);

inline constexpr std::array kLayout{keyed_header::magic.info, keyed_header::recordLength.info,
                                    keyed_header::keyLength.info, keyed_header::recordCount.info, unused.info};
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");

}  // namespace kv::services::keyed_header_v1
