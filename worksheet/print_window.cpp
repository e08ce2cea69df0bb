/*
 * Asks where a report should go and turns the answer into a print choice. askWhereToPrint shows
 * the window in a loop: a key or file name it cannot accept sets a message and shows the window
 * again, otherwise it returns. The answers live in the sheet's printWindow control, and
 * printFileName settles the name for the file kinds.
 */
#include "print_window.hpp"

#include "printer.hpp"
#include "screens/kva001w.hpp"

#include <filesystem>

namespace kv::worksheet {

namespace {

namespace w = screens::kva001w;
namespace key = screen::key;

std::string trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// Any other letter, "P" included, means the printer.
PrintKind kindOf(char where) {
  switch (where) {
    case 'F':
      return PrintKind::ReportFile;
    case 'D':
      return PrintKind::Pdf;
    case 'C':
      return PrintKind::Csv;
    default:
      return PrintKind::Printer;
  }
}

}  // namespace

std::optional<std::string> printFileName(PrintKind kind, std::string_view typed) {
  const std::string name = trimmed(typed);
  // a command runs only as the installation's KORVALD_PRINTER says, never from a name typed here
  if (!name.empty() && name.front() == '|') return std::nullopt;
  const std::string_view ending = kind == PrintKind::Pdf ? ".PDF" : kind == PrintKind::Csv ? ".CSV" : ".PRN";
  if (name.empty()) return "KORVALD" + std::string(ending);
  // Only the last part of the path is searched for a dot: for a report file, "OUT.D/LOAN" becomes
  // "OUT.D/LOAN.PRN".
  if (std::filesystem::path(name).filename().string().find('.') == std::string::npos) return name + std::string(ending);
  return name;
}

std::optional<PrintChoice> askWhereToPrint(Program& program) { return askWhereToPrint(program, screens::kKva001w); }

std::optional<PrintChoice> askWhereToPrint(Program& program, const screen::ScreenDef& window) {
  screen::ScreenControl& c = program.sheet.printWindow;
  if (c.field(w::kWhere).find_first_of("PFDC") == std::string_view::npos) c.setField(w::kWhere, "P");
  std::string shown = printerDestination(program.settings.printer);
  // A long destination keeps its end: "..." and the last kPrinterLength - 3 characters fill the
  // field exactly.
  if (shown.size() > static_cast<std::size_t>(w::kPrinterLength)) {
    shown = "..." + shown.substr(shown.size() - static_cast<std::size_t>(w::kPrinterLength - 3));
  }
  c.setField(w::kPrinter, shown);
  c.currentField = w::kWhere;  // each F4 starts on the choice, the last one offered
  for (;;) {
    const screen::KeyCode pressed = program.screens.show(window, c);
    // Cleared after each showing, so a message stays for one showing only.
    c.setField(w::kMessage, "");
    if (pressed == key::kEnd) return std::nullopt;
    if (pressed != key::kEnter && pressed != key::kF4) {
      c.setField(w::kMessage, "ENTER PRINTS, END GOES BACK WITHOUT PRINTING");
      continue;
    }
    const PrintKind kind = kindOf(c.field(w::kWhere).front());
    // Returns before the file name is looked at, so a leftover name cannot block printing.
    if (kind == PrintKind::Printer) return PrintChoice{kind, {}};
    const std::optional<std::string> file = printFileName(kind, c.field(w::kFileName));
    if (!file) {
      c.setField(w::kMessage, "A FILE NAME, NOT A COMMAND: KORVALD_PRINTER SETS THE PRINTER");
      c.currentField = w::kFileName;
      continue;
    }
    return PrintChoice{kind, *file};
  }
}

}  // namespace kv::worksheet
