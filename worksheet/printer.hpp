#pragma once
/// The printer: a file or device path, or "|command" whose standard input receives the report.

#include <string>
#include <string_view>

namespace kv::worksheet {

/// Where the report goes when KORVALD_PRINTER is not set: a file in the current directory.
inline constexpr std::string_view kDefaultPrinter = "KORVALD.PRN";

/// The destination the setting names, or the default.
std::string printerDestination(std::string_view setting);

/// Sends `bytes` to `destination`. A path is created or replaced; "|command" runs through /bin/sh -c with
/// its output discarded. False when the destination cannot be opened, when a report written to a regular
/// file is cut short (a full disk, a file-size limit), or when the command cannot be run or fails; writes to
/// a device or to the command are not examined.
bool sendToPrinter(std::string_view destination, std::string_view bytes);

}  // namespace kv::worksheet
