#pragma once
/// Loan files NAME.KV$: one 483-byte record of the entered loan, and the retrieve/save window KVA001N.

#include "program.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kv::worksheet {

inline constexpr std::size_t kLoanFileSize = 483;

/// The record of the worksheet's entered data.
std::array<unsigned char, kLoanFileSize> loanFileRecord(const Worksheet& sheet);

/// Copies a record's entry data, variable terms and adjustable-rate terms into the worksheet, each field's
/// bytes into that field and nowhere else; the EQUAL terms and everything else stay as they were.
void applyLoanFileRecord(Worksheet& sheet, const std::array<unsigned char, kLoanFileSize>& record);

/// Digits in every number and date field, " " or "X" in every box, "O", "R" or blank in every basis.
bool isWellFormedLoanFile(const std::array<unsigned char, kLoanFileSize>& record);

/// The file name for KVA001N's name field: the characters up to the first blank, lower-case letters taken
/// as capitals, each "A" to "Z" or "0" to "9", then ".KV$"; nothing when the name fails that check.
std::optional<std::string> loanFileName(std::string_view nameField);

/// The retrieve/save window (F5 on the entry screen).
void fileWindow(Program& program);

}  // namespace kv::worksheet
