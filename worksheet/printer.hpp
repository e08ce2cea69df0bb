#pragma once
/// The printer: a file or device path, or "|command" whose standard input receives the report.

#include <string>
#include <string_view>

namespace kv::worksheet {

/// Where the report goes when KORVALD_PRINTER is not set: a file in the current directory.
inline constexpr std::string_view kDefaultPrinter = "KORVALD.PRN";

/// The destination the setting names, or the default.
std::string printerDestination(std::string_view setting);

/// Sends `bytes` to `destination`. A path that is a regular file or nothing yet is created or replaced
/// through a scratch file renamed into place, so a failed report leaves the earlier one whole; a device or a
/// FIFO (one that someone reads) is written in place; "|command" runs through /bin/sh -c with its output
/// discarded. False when the destination cannot be opened or is a directory or socket, when a report to a
/// regular file could not be written whole (a full disk, a file-size limit), or when the command cannot be
/// run or fails; writes to a device, a FIFO or the command are not examined.
bool sendToPrinter(std::string_view destination, std::string_view bytes);

}  // namespace kv::worksheet
