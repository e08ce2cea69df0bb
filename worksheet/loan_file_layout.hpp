#pragma once
/// The loan file NAME.KV$: one 483-byte record, byte for byte.
///
/// The three data blocks hold the screens' field data in field order, each field in its stored form,
/// so the screen tables themselves give the offsets inside a block.

#include "screens/kva001.hpp"
#include "screens/kva001a.hpp"
#include "screens/kva001b.hpp"

#include "decimal/record.hpp"

#include <array>

namespace kv::worksheet::loan_file {

inline constexpr std::size_t kSize = 483;

// clang-format off
//                                                         name               offset length
inline constexpr auto version         = text             ("version",              0,     4);  // hundredths, binary, low byte first
inline constexpr auto entryData       = text             ("entryData",            4,   213);  // KVA001 fields 1 to 23
inline constexpr auto reserved217     = reserved         ("reserved217",        217,    10);
inline constexpr auto variableTerms   = text             ("variableTerms",      227,   144);  // KVA001A fields 1 to 48
inline constexpr auto reserved371     = reserved         ("reserved371",        371,    10);
inline constexpr auto adjustableTerms = text             ("adjustableTerms",    381,    91);  // KVA001B fields 1 to 15
inline constexpr auto reserved472     = reserved         ("reserved472",        472,    11);

inline constexpr std::array kLayout{version.info,     entryData.info,       reserved217.info, variableTerms.info,
                                    reserved371.info, adjustableTerms.info, reserved472.info};
// clang-format on
static_assert(isContiguous(kLayout, kSize), "loan file: gap, overlap or a length that disagrees with its form");

/// Bytes of a screen's field data, every field in its stored form.
constexpr std::size_t storedSize(const screen::ScreenDef& def) {
  std::size_t n = 0;
  for (const screen::ScreenField& f : def.fields) n += static_cast<std::size_t>(screen::storedLength(f.form, f.width));
  return n;
}

// clang-format off
static_assert(storedSize(screens::kKva001) == entryData.info.length, "KVA001's field data is not the entry block");
static_assert(storedSize(screens::kKva001a) == variableTerms.info.length, "KVA001A's rows are not the variable block");
static_assert(storedSize(screens::kKva001b) == adjustableTerms.info.length, "KVA001B's fields are not the adjustable block");
// clang-format on

}  // namespace kv::worksheet::loan_file
