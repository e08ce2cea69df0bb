#pragma once
/// The 20-byte request of the graduated-payment factor service KORVALD2, filled by the engine.

#include "decimal/record.hpp"

#include <array>

namespace kv::services::gpm_request {

inline constexpr std::size_t kSize = 20;

// clang-format off
//                                                           name           offset length
inline constexpr auto planCode     = text                 ("planCode",         0,     2);
inline constexpr auto planYear     = display<2, 0, false> ("planYear",         2,     2);
inline constexpr auto loanAmount   = packed<7, 2, true>   ("loanAmount",       4,     5);
inline constexpr auto noteRate     = packed<2, 3, true>   ("noteRate",         9,     3);
inline constexpr auto termMonths   = display<3, 0, false> ("termMonths",      12,     3);
inline constexpr auto result       = packed<5, 2, true>   ("result",          15,     4);
inline constexpr auto factorStatus = text                 ("factorStatus",    19,     1);

inline constexpr std::array kLayout{planCode.info, planYear.info,   loanAmount.info,  noteRate.info,
                                    termMonths.info, result.info, factorStatus.info};
// clang-format on
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");

/// Both plan-code bytes set to this mean that there is nothing to do.
inline constexpr unsigned char kNothingToDo = 0xFF;

/// factorStatus after a factor-file look-up.
inline constexpr char kFactorFound = ' ';
inline constexpr char kNoFactorRecord = '1';
inline constexpr char kFactorLogicError = '2';
inline constexpr char kFactorReadFailed = '3';

using Year = decltype(planYear)::Value;
using Amount = decltype(loanAmount)::Value;
using Rate = decltype(noteRate)::Value;
using Term = decltype(termMonths)::Value;
using Payment = decltype(result)::Value;

}  // namespace kv::services::gpm_request
