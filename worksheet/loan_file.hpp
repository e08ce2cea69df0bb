#pragma once
/// Loan files NAME.KV$: one 483-byte record of the entered loan, and the retrieve/save window KVA001N.

#include "loan_file_fields.hpp"
#include "program.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::worksheet {

inline constexpr std::size_t kLoanFileSize = 483;

/// A file's bytes stop at the first byte past this; a longer file is not a loan file.
inline constexpr std::size_t kMaxLoanFileSize = std::size_t{1} << 20;

/// The record alone is version 1.00; version 2.00 is the record followed by tagged fields.
inline constexpr std::uint32_t kRecordVersion = 100;
inline constexpr std::uint32_t kFieldsVersion = 200;

/// The tag of the loan's dates and prepaid finance charge: KVA001D's field data in its stored form.
inline constexpr std::string_view kDatesTag = "DATE";

/// A loan file: the record and, from version 2.00 on, its tagged fields in file order (the ones this
/// program knows and any others alike).
struct LoanFile {
  std::array<unsigned char, kLoanFileSize> record{};
  std::vector<LoanFileField> fields;
};

/// The record of the worksheet's entered data, as version 1.00.
std::array<unsigned char, kLoanFileSize> loanFileRecord(const Worksheet& sheet);

/// The worksheet's loan as a file: the record and a field for each known part that holds something (the
/// dates and charge once any of them is not zero).
LoanFile loanFileOf(const Worksheet& sheet);

/// The file's bytes: the record alone as version 1.00 when there are no fields, so that a loan without
/// them is the file it always was; otherwise version 2.00, the record and the fields.
std::string loanFileBytes(const LoanFile& file);

/// The record as applyLoanFileRecord does, then each part the program keeps in a tagged field: from its
/// field, or cleared when the file has none (a file without dates is a loan without them). Fields of tags
/// this program does not know are passed over.
void applyLoanFile(Worksheet& sheet, const LoanFile& file);

/// Copies a record's entry data, variable terms and adjustable-rate terms into the worksheet, each field's
/// bytes into that field and nowhere else; the EQUAL terms and everything else stay as they were.
void applyLoanFileRecord(Worksheet& sheet, const std::array<unsigned char, kLoanFileSize>& record);

/// Takes the loan as it stands for saved: just saved, retrieved or cleared.
void markLoanSaved(Worksheet& sheet);

/// True when what a save would write differs from the loan as last saved, retrieved or cleared.
bool hasUnsavedLoan(const Worksheet& sheet);

/// The versions whose files this program retrieves, in hundredths (100 is version 1.00).
inline constexpr std::array<std::uint32_t, 2> kReadableVersions{kRecordVersion, kFieldsVersion};

/// Why bytes are not a loan file this program can retrieve. The text fields (title, description, index
/// used, key legend) and the blank ranges are never looked at: a file is not refused for what they hold.
struct LoanFileFault {
  enum class Kind {
    None,     ///< a loan file
    Size,     ///< shorter than the record, a 1.00 file longer than it, or past kMaxLoanFileSize: `size` bytes
    Version,  ///< a version this program cannot read, in hundredths
    Field,    ///< a number or date field without digits, a box or basis that its screen does not allow
    Fields,   ///< the tagged fields of a 2.00 file are cut short or damaged from byte `size` on
  };
  Kind kind = Kind::None;
  std::size_t size = 0;
  std::uint32_t version = 0;
  char screenCode = ' ';  ///< Field: "1" the entry data, "A" the variable terms, "B" the adjustable-rate terms,
                          ///< "D" the dates and charge
  int field = 0;          ///< Field: the field number on that screen
};

/// The first fault of a file's bytes, in this order: size, version, the fields in record order, then the
/// tagged fields (their framing, then each known field's contents). Without a fault, `file` (when given)
/// holds the record and the tagged fields.
LoanFileFault parseLoanFile(std::span<const unsigned char> bytes, LoanFile* file);
LoanFileFault loanFileFault(std::span<const unsigned char> bytes);

/// A readable version, digits in every number and date field, " " or "X" in every box, "O", "R" or blank
/// in every basis.
bool isWellFormedLoanFile(const std::array<unsigned char, kLoanFileSize>& record);

/// The file name for KVA001N's name field: the characters up to the first blank, lower-case letters taken
/// as capitals, each "A" to "Z" or "0" to "9", then ".KV$"; nothing when the name fails that check.
std::optional<std::string> loanFileName(std::string_view nameField);

}  // namespace kv::worksheet
