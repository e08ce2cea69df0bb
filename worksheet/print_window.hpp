#pragma once
/// F4's question: where the loan goes. The window keeps what was chosen last, so the next F4 offers it again.

#include "program.hpp"

#include "screen/screen_def.hpp"

#include <optional>
#include <string>

namespace kv::worksheet {

enum class PrintKind { Printer, ReportFile, Pdf, Csv };

/// Where a report goes: the printer KORVALD_PRINTER names, or a file of the kind chosen.
struct PrintChoice {
  PrintKind kind = PrintKind::Printer;
  std::string file;  ///< the file of a report file, PDF or CSV, its ending added; empty for the printer
};

/// The file a typed name stands for: blank is KORVALD.PRN, .PDF or .CSV by the kind, a name whose last part
/// has no "." gets that ending, any other is taken as typed. Nothing for a name that is a command ("|...").
std::optional<std::string> printFileName(PrintKind kind, std::string_view typed);

/// Shows KVA001W until ENTER (the choice, checked) or END (nothing: the loan stays on its screen).
std::optional<PrintChoice> askWhereToPrint(Program& program);

/// The same window with the texts of `window` (one of KVA001W's definitions, its fields the same).
std::optional<PrintChoice> askWhereToPrint(Program& program, const screen::ScreenDef& window);

}  // namespace kv::worksheet
