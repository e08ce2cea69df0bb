#pragma once
/// The values a loan's terms may take where a set or a range bounds them, written as the screens' field
/// tables write allowed values: the screens allow them at entry, and fronts without screens refuse the same.

#include <string_view>

namespace kv::loan {

/// The EQUAL loan's borrower payment change: 13 (Take One) or 25 (Take Two).
inline constexpr std::string_view kPaymentChangesAllowed = "13,25";

/// A six-digit date MMDDYY (the index date, the loan date, the first payment date), as stored units.
inline constexpr std::string_view kSixDigitDatesAllowed = "010100-123200";

}  // namespace kv::loan
