#pragma once
/// The tagged fields that follow a loan file's record from version 2.00 on, so that later data needs no
/// new version: each field is a four-character ASCII tag, its length as a 32-bit binary integer (least
/// significant byte first) and that many bytes; the tag "END " with length 0 closes the list and the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::worksheet {

/// One tagged field: `tag` is four printable ASCII characters, the first not a blank.
struct LoanFileField {
  std::string tag;
  std::string data;
  friend bool operator==(const LoanFileField&, const LoanFileField&) = default;
};

inline constexpr std::size_t kTagLength = 4;
inline constexpr std::size_t kFieldHeaderLength = kTagLength + 4;
inline constexpr std::string_view kEndTag = "END ";

/// A tag a field may carry: four printable ASCII characters, the first not a blank, and not "END ".
bool isFieldTag(std::string_view tag);

/// The fields, each as tag, length and data, then "END " with length 0.
std::string encodeLoanFileFields(std::span<const LoanFileField> fields);

/// The fields of `bytes`, which must be exactly a list as written above, closed by "END "; otherwise the
/// offset in `bytes` of the first byte that does not fit (a tag that is not one, a length past the end,
/// no "END ", bytes after it).
struct DecodedFields {
  std::vector<LoanFileField> fields;
  std::optional<std::size_t> damagedAt;
};
DecodedFields decodeLoanFileFields(std::span<const unsigned char> bytes);

/// The first field of that tag, or nothing.
const LoanFileField* findLoanFileField(std::span<const LoanFileField> fields, std::string_view tag);

}  // namespace kv::worksheet
