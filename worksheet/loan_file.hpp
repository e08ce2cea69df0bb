#pragma once
/// Loan files NAME.KV$: one 483-byte record of the entered loan, and the retrieve/save window KVA001N.

#include "program.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv::worksheet {

inline constexpr std::size_t kLoanFileSize = 483;

/// The record of the worksheet's entered data.
std::array<unsigned char, kLoanFileSize> loanFileRecord(const Worksheet& sheet);

/// Copies a record's entry data, variable terms and adjustable-rate terms into the worksheet, each field's
/// bytes into that field and nowhere else; the EQUAL terms and everything else stay as they were.
void applyLoanFileRecord(Worksheet& sheet, const std::array<unsigned char, kLoanFileSize>& record);

/// Takes the loan as it stands for saved: just saved, retrieved or cleared.
void markLoanSaved(Worksheet& sheet);

/// True when what a save would write differs from the loan as last saved, retrieved or cleared.
bool hasUnsavedLoan(const Worksheet& sheet);

/// The versions whose files this program retrieves, in hundredths (100 is version 1.00).
inline constexpr std::array<std::uint32_t, 1> kReadableVersions{100};

/// Why bytes are not a loan file this program can retrieve. The text fields (title, description, index
/// used, key legend) and the blank ranges are never looked at: a file is not refused for what they hold.
struct LoanFileFault {
  enum class Kind {
    None,     ///< a loan file
    Size,     ///< not exactly one record: `size` bytes (kLoanFileSize + 1 for any longer file)
    Version,  ///< a version this program cannot read, in hundredths
    Field,    ///< a number or date field without digits, a box or basis that its screen does not allow
  };
  Kind kind = Kind::None;
  std::size_t size = 0;
  std::uint32_t version = 0;
  char screenCode = ' ';  ///< Field: "1" the entry data, "A" the variable terms, "B" the adjustable-rate terms
  int field = 0;          ///< Field: the field number on that screen
};

/// The first fault of a file's bytes, in this order: size, version, then the fields in record order.
LoanFileFault loanFileFault(std::span<const unsigned char> bytes);

/// A readable version, digits in every number and date field, " " or "X" in every box, "O", "R" or blank
/// in every basis.
bool isWellFormedLoanFile(const std::array<unsigned char, kLoanFileSize>& record);

/// The file name for KVA001N's name field: the characters up to the first blank, lower-case letters taken
/// as capitals, each "A" to "Z" or "0" to "9", then ".KV$"; nothing when the name fails that check.
std::optional<std::string> loanFileName(std::string_view nameField);

}  // namespace kv::worksheet
