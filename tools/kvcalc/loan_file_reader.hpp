#pragma once
/// A saved loan file read into a loan: the entry data, the variable terms and the adjustable-rate terms.

#include "input_error.hpp"
#include "loan_input.hpp"

#include <filesystem>
#include <optional>
#include <span>

namespace kv::kvcalc {

/// Copies the record's fields into `loan`; a field whose bytes are not of its form is the error.
std::optional<InputError> decodeLoanRecord(std::span<const unsigned char> record, const std::string& fileName,
                                           LoanInput& loan);

/// Reads the file (exactly one 483-byte record) and decodes it into `loan`.
std::optional<InputError> readLoanFile(const std::filesystem::path& path, const std::string& fileName,
                                       LoanInput& loan);

/// NAME or NAME.KV$ with NAME 1 to 8 letters or digits: the file name "NAME.KV$" (letters as capitals).
std::optional<std::string> loanFileNameOf(std::string_view name);

}  // namespace kv::kvcalc
