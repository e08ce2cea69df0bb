#pragma once
/// One 60-byte record of the factor file KORVALD.002: a plan's eleven yearly factors at one rate and term.

#include "decimal/record.hpp"

#include <array>
#include <string_view>

namespace kv::services::factor_record {

inline constexpr std::size_t kSize = 60;
inline constexpr std::string_view kFileName = "KORVALD.002";

// clang-format off
//                                                           name           offset length
inline constexpr auto planCode    = text                 ("planCode",          0,     2);
inline constexpr auto noteRate    = display<2, 3, false> ("noteRate",          2,     5);
inline constexpr auto termMonths  = display<3, 0, false> ("termMonths",        7,     3);
inline constexpr auto yearFactors = text                 ("yearFactors",      10,    44);
inline constexpr auto unused      = reserved             ("reserved",         54,     6);
// clang-format on

inline constexpr std::array kLayout{planCode.info, noteRate.info, termMonths.info, yearFactors.info, unused.info};
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");

/// The key is the code, the rate and the term.
inline constexpr std::size_t kKeyLength = planCode.info.length + noteRate.info.length + termMonths.info.length;
static_assert(termMonths.info.offset + termMonths.info.length == kKeyLength, "the key is the record's first bytes");

/// The factor of one year inside yearFactors: the monthly payment per unit of loan amount in that year.
inline constexpr auto factor = packed<0, 7, false>("factor", 0, 4);
inline constexpr std::size_t kYears = 11;
inline constexpr RowSet kYearRows{"yearFactors", yearFactors.info.offset, factor.info.length, kYears};
static_assert(kYearRows.size() == yearFactors.info.length, "eleven factors fill the block");

using Factor = decltype(factor)::Value;

}  // namespace kv::services::factor_record
