#pragma once
/// Loan files NAME.KV$: one 483-byte record of the entered loan, and the retrieve/save window KVA001N.

#include "program.hpp"

#include <array>

namespace kv::worksheet {

inline constexpr std::size_t kLoanFileSize = 483;

/// The record of the worksheet's entered data.
std::array<unsigned char, kLoanFileSize> loanFileRecord(const Worksheet& sheet);

/// Copies a record's entry data, variable terms and adjustable-rate terms into the worksheet.
void applyLoanFileRecord(Worksheet& sheet, const std::array<unsigned char, kLoanFileSize>& record);

/// The retrieve/save window (F5 on the entry screen).
void fileWindow(Program& program);

}  // namespace kv::worksheet
