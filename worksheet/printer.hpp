#pragma once
/// The printer: a file or device path, or "|command" whose standard input receives the report.

#include <chrono>
#include <string>
#include <string_view>

namespace kv::worksheet {

/// Where the report goes when KORVALD_PRINTER is not set: a file in the current directory.
inline constexpr std::string_view kDefaultPrinter = "KORVALD.PRN";

/// How long a printer command, or a device or FIFO that takes the report, has when KORVALD_PRINT_TIMEOUT is
/// not set.
inline constexpr std::chrono::seconds kDefaultPrintTimeout{60};

/// What became of bytes sent to a destination: written whole, or why not.
struct PrintOutcome {
  bool printed = false;
  std::string reason;  ///< upper case for the message line, as "NO SPACE LEFT"; empty when printed
};

/// The destination the setting names, or the default.
std::string printerDestination(std::string_view setting);

/// Sends `bytes` to `destination`, every write checked. A path that is a regular file or nothing yet is
/// created or replaced through a scratch file renamed into place, so a failed report leaves the earlier one
/// whole; a device or a FIFO (one that someone reads) is written in place; "|command" runs through
/// /bin/sh -c in a process group of its own with its output discarded, and is printed only when it took
/// every byte and ended with status 0. A device, FIFO or command still busy after `timeLimit` is given up
/// (the command and its group stopped): the reason says so.
PrintOutcome sendToPrinter(std::string_view destination, std::string_view bytes,
                           std::chrono::seconds timeLimit = kDefaultPrintTimeout);

/// The message line after a print: "REPORT PRINTED TO <destination>", or "REPORT COULD NOT BE PRINTED TO
/// <destination>: <reason>"; a destination too long for `width` columns shows as "..." and its end.
std::string printMessage(std::string_view destination, const PrintOutcome& outcome, std::size_t width = 80);

/// The reason a failed system call's errno gives, upper case ("NO SPACE LEFT").
std::string reasonOf(int error);

}  // namespace kv::worksheet
