#pragma once
/// The loan kept when the program is stopped (a hang-up, a termination, a quit) with unsaved work, and the
/// word about it at the next start.

#include "worksheet.hpp"

#include <optional>
#include <string>

namespace kv::worksheet {

/// The marker that tells the next start which file holds the recovered loan; hidden, never a loan file.
inline constexpr std::string_view kRecoveryMarker = ".KORVALD-RECOVERED";

/// The name of recovery file `n` (0, 1, ...): RECOVER.KV$, RECOVER1.KV$ .. RECOVE10.KV$ .., eight characters
/// at most before the extension; empty past the last.
std::string recoveryFileName(int n);

/// Saves the worksheet, as F5 does, into the first recovery file whose name nothing in the working folder
/// has (a file of a user's is never replaced), and leaves the marker for the next start. The file name, or
/// nothing when no file could be written.
std::optional<std::string> saveRecoveryLoan(const Worksheet& sheet);

/// The title screen's message about a loan recovered in an earlier run, once: the marker is removed. Empty
/// when there is none, or when the file it names is no longer there.
std::string takeRecoveryNotice();

}  // namespace kv::worksheet
