#pragma once
/// The 18-byte request of the date service KORVALD3, filled by the engine.

#include "decimal/record.hpp"

#include <array>

namespace kv::services::date_request {

inline constexpr std::size_t kSize = 18;

// clang-format off
//                                                         name         offset length
inline constexpr auto firstDate  = display<6, 0, false> ("firstDate",      0,     6);
inline constexpr auto secondDate = display<6, 0, false> ("secondDate",     6,     6);
inline constexpr auto dayCount   = display<5, 0, true>  ("dayCount",      12,     5);
inline constexpr auto status     = text                 ("status",        17,     1);
// clang-format on

inline constexpr std::array kLayout{firstDate.info, secondDate.info, dayCount.info, status.info};
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");

/// status values.
inline constexpr char kDone = ' ';
inline constexpr char kInvalidDate = 'E';

using Date = decltype(firstDate)::Value;  // MMDDYY as six digits
using DayCount = decltype(dayCount)::Value;

}  // namespace kv::services::date_request
