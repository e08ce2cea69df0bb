#pragma once
/// Reading and saving one loan file, each within one action: nothing stays open afterwards.

#include "loan_file.hpp"

#include <filesystem>

namespace kv::worksheet {

enum class LoanFileRead {
  Ok,           ///< the record is well formed
  NotFound,     ///< nothing of that name (or a link that points nowhere)
  NotRegular,   ///< a directory, FIFO, device or socket: never opened for long, never waited on
  Unreadable,   ///< a file that cannot be opened or read; errno says why
  InvalidData,  ///< not a record (and its tagged fields) that is well formed
};

/// Reads the file; `file` is left as it was unless the result is Ok. For InvalidData, `fault` (when given)
/// says what is wrong; for Unreadable, errno says why.
LoanFileRead readLoanFile(const std::filesystem::path& path, LoanFile& file, LoanFileFault* fault = nullptr);

/// The same, keeping the record only.
LoanFileRead readLoanFile(const std::filesystem::path& path, std::array<unsigned char, kLoanFileSize>& record,
                          LoanFileFault* fault = nullptr);

/// True when a file of that name is there (or a link to one, or a link that points nowhere), so that a save
/// never replaces it without asking. A directory, FIFO, device or socket is not: its save fails at once.
bool loanFileExists(const std::filesystem::path& path);

/// Writes the record to a new file beside `path` and renames it over `path` once all of it is on the disk,
/// so a save that fails leaves any earlier file exactly as it was. The file replaced keeps its permission
/// bits (and owner and group where the process may set them); a name that is a symbolic link has the file
/// it points to written, beside which the new file is made, so the link stays. False when the save failed.
bool saveLoanFile(const std::filesystem::path& path, const LoanFile& file);
/// A record alone, as version 1.00.
bool saveLoanFile(const std::filesystem::path& path, const std::array<unsigned char, kLoanFileSize>& record);

}  // namespace kv::worksheet
