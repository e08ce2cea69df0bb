#pragma once
/// What the JSON reader is handed: an array's loans one at a time, and each loan's text checked first for what
/// would otherwise fail the whole call or grow without bound (text that is no character, integers beyond any
/// term, more values than any term takes).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv::api {

/// The most loans one call takes; a longer array is refused whole, before any loan is computed.
inline constexpr std::size_t kMostLoansPerCall = 1'000'000;

/// The most values an array of one term holds: the worksheet's 12 rows of extra payments, steps and premiums
/// (the other repeated terms take fewer).
inline constexpr std::size_t kMostValuesPerTerm = 12;

/// The most names one loan object holds: far more than there are loan options, so only a loan that would be
/// refused anyway meets it.
inline constexpr std::size_t kMostNamesPerLoan = 256;

/// The first character of a string value that stands for an integer literal too large for any JSON reader's
/// integer (2^64 or more, or below -2^63): the digits follow it, for the term to refuse as it refuses any
/// integer too large.
inline constexpr char kLargeIntegerMark = '\x01';

/// The elements of the JSON array `text` in order, each as its own text, through `each`; nothing when `text`
/// is not an array whose elements can be told apart (the caller then reads it whole for the reader's message).
/// `each` may be empty to count them only.
std::optional<std::size_t> forEachArrayElement(std::string_view text,
                                               const std::function<void(std::string_view)>& each);

/// Why a loan's text is refused before it is read: the option it is found in ("--description"), or none when
/// it is in a name or outside any, and the message.
struct TextFault {
  std::optional<std::string> option;
  std::string message;
};

/// Checks a loan's JSON text: its strings are UTF-8 and their escapes whole characters (no lone surrogate),
/// its loan object holds at most kMostNamesPerLoan names and every array or object inside it at most
/// kMostValuesPerTerm values. An integer literal too large for a JSON reader's integer is written into
/// `rewritten` (the whole text, otherwise left empty) as a string of kLargeIntegerMark and its digits.
std::optional<TextFault> checkLoanText(std::string_view text, std::string& rewritten);

/// The reader's own message when `text` is not JSON, found without building anything; nothing when it is JSON.
std::optional<std::string> notJsonReason(std::string_view text);

/// The kind of JSON value `text` starts with, as a message names it ("an array", "a string", "a number",
/// "true", "false", "null"); nothing for an object.
std::optional<std::string_view> valueKindOf(std::string_view text);

}  // namespace kv::api
