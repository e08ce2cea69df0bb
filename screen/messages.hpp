#pragma once
/// The module's own texts on the message line.

#include <string_view>

namespace kv::screen::text {

inline constexpr std::string_view kUnsupportedKey = "*** Unsupported Key Pressed ***";
inline constexpr std::string_view kMemoryPrefix = "Memory available = ";
inline constexpr std::string_view kMemorySuffix = " Bytes.";

inline constexpr std::string_view kDigitsOnly = "*** Numbers Only: Digits, One Decimal Point, Commas ***";
inline constexpr std::string_view kWholeNumber = "*** Whole Number: No Decimal Point ***";
inline constexpr std::string_view kOnePoint = "*** Only One Decimal Point ***";
inline constexpr std::string_view kFieldFull = "*** End Of Field: Nothing More Fits ***";
inline constexpr std::string_view kTooLong = "*** Entry Too Long For This Field ***";
inline constexpr std::string_view kDateDigits = "*** Date As MM/DD/YY: Digits Only ***";
inline constexpr std::string_view kNoSuchDate = "*** No Such Date: Month 01 To 12, Day Within The Month ***";
inline constexpr std::string_view kNotAvailable = "*** Character Not Available ***";
/// "*** At Most 7 Digits Before The Decimal Point ***" and its fraction twin are composed from these.
inline constexpr std::string_view kAtMost = "*** At Most ";
inline constexpr std::string_view kBeforePoint = " Before The Decimal Point ***";
inline constexpr std::string_view kAfterPoint = " After The Decimal Point ***";
/// "*** Allowed: X or blank ***"
inline constexpr std::string_view kAllowed = "*** Allowed: ";
inline constexpr std::string_view kClose = " ***";

}  // namespace kv::screen::text
