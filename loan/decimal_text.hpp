#pragma once
/// Exact decimals as text: what a user types on the command line and what the tool prints.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv::loan {

/// "1234", "1234.5" or "1234.56" as units of the last of `fracDigits` decimals; nothing when the text has a
/// sign, more than `intDigits` integer digits, more than `fracDigits` decimals or any other character.
std::optional<std::int64_t> parseDecimal(std::string_view text, int intDigits, int fracDigits);

/// An amount as a user may type it, "100,000" or "100,000.00", with the separators taken out; the text as it
/// is when it has none. Nothing when a comma is not a thousands separator (groups of three digits before the
/// point, the first of one to three).
std::optional<std::string> withoutThousandsSeparators(std::string_view text);

/// Units as a plain decimal with a point and exactly `fracDigits` decimals ("-12.50"); no point when 0.
std::string formatDecimal(std::int64_t units, int fracDigits);

/// Cents as "1234.56".
inline std::string formatMoney(std::int64_t cents) { return formatDecimal(cents, 2); }

/// Thousandths of a percent as "10.500".
inline std::string formatRate(std::int64_t units) { return formatDecimal(units, 3); }

}  // namespace kv::loan
