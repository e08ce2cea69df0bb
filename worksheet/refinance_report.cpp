/*
 * Lays a computed RefinancePage and the last solve's lines out as fixed-width text or as CSV rows,
 * and hands one of the two to printPage. Both forms walk r::kLabels and the slots in the same
 * order, so entry n of a slot's cells must belong to label n. No figure is calculated here: the
 * cells arrive as finished text and are only padded, cut or stripped of commas.
 */
#include "refinance_report.hpp"

#include "comparison_report.hpp"
#include "screens/kva001r.hpp"

#include <algorithm>

namespace kv::worksheet {

namespace {

namespace r = screens::kva001r;
namespace l = screens::kva001l;

constexpr std::size_t kLabelWidth = 22, kColumnWidth = 14, kLineWidth = 80;
constexpr std::string_view kTitle = "REFINANCING THE FIRST LOAN";

// The result has exactly `width` characters: short text is filled with blanks, long text loses its
// end.
std::string padRight(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  if (s.size() > width) s.resize(width);
  return s;
}

// Text longer than `width` stays whole and shifts the columns after it; the padRight around the
// finished line then cuts at 80.
std::string padLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

std::string trimmed(std::string s) {
  // In an all-blank string nothing is found and npos comes back; the min turns that into erasing
  // the whole string.
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A CSV cell: money without its separators, a quote doubled.
std::string csvCell(std::string text) {
  // Once the commas are gone only a quote calls for quoting: 1,234.50 becomes 1234.50, and 5"
  // becomes "5""".
  std::erase(text, ',');
  text = trimmed(std::move(text));
  if (text.find('"') == std::string::npos) return text;
  std::string quoted = "\"";
  for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + '"';
}

// `slot` counts from 1 and `line` from 0; a slot without a loan has no cells and reads as blank on
// every line.
std::string cellOf(const RefinancePage& page, int slot, std::size_t line) {
  const auto& cells = page.cells[static_cast<std::size_t>(slot - 1)];
  return line < cells.size() ? cells[line] : std::string();
}

}  // namespace

std::vector<std::string> refinanceLines(const RefinancePage& page, int reached, const std::vector<std::string>& answer,
                                        const Settings& settings, const ReportClock& clock) {
  std::vector<std::string> out = printedHeading(kTitle, settings, clock);
  out.emplace_back(kLineWidth, ' ');
  out.push_back(padRight(
      "PAYMENTS MADE ON THE FIRST LOAN: " + std::to_string(reached) + "   (EACH OTHER LOAN IS A NEW ONE)", kLineWidth));
  out.emplace_back(kLineWidth, ' ');
  std::string names = padRight("LOAN", kLabelWidth);
  for (int k = 1; k <= l::kSlots; ++k) names += padLeft(page.names[static_cast<std::size_t>(k - 1)], kColumnWidth);
  out.push_back(padRight(names, kLineWidth));
  for (std::size_t n = 0; n < r::kLabels.size(); ++n) {
    std::string line = padRight(std::string(r::kLabels[n]), kLabelWidth);
    for (int k = 1; k <= l::kSlots; ++k) line += padLeft(cellOf(page, k, n), kColumnWidth);
    out.push_back(padRight(line, kLineWidth));
  }
  out.emplace_back(kLineWidth, ' ');
  if (!page.said.empty()) out.push_back(padRight(page.said, kLineWidth));
  if (page.existing) {
    // This text fills the 80 columns exactly; one more word here would be cut, so the sentence
    // goes on in a line of its own.
    out.push_back(
        padRight("BREAK-EVEN: the period from which the new loan has cost less for good, its costs", kLineWidth));
    out.push_back(padRight("counted.", kLineWidth));
  }
  if (!answer.empty()) {
    out.emplace_back(kLineWidth, ' ');
    out.push_back(padRight("WHAT A PAYMENT CAN BUY, THE WORKSHEET'S OTHER TERMS AS THEY ARE", kLineWidth));
    for (const std::string& line : answer) out.push_back(padRight(line, kLineWidth));
  }
  return out;
}

std::string refinanceCsv(const RefinancePage& page, int reached, const std::vector<std::string>& answer) {
  std::string csv = "figure";
  for (int k = 1; k <= l::kSlots; ++k) csv += "," + csvCell(page.names[static_cast<std::size_t>(k - 1)]);
  csv += "\r\n";
  // The closing commas are written by hand for five columns, a label and four cells; they do not
  // follow l::kSlots as the loops do.
  csv += "PAYMENTS MADE ON THE FIRST LOAN," + std::to_string(reached) + ",,,\r\n";
  for (std::size_t n = 0; n < r::kLabels.size(); ++n) {
    csv += csvCell(std::string(r::kLabels[n]));
    for (int k = 1; k <= l::kSlots; ++k) csv += "," + csvCell(cellOf(page, k, n));
    csv += "\r\n";
  }
  // the answer is words and figures together: a line each, in the first column
  for (const std::string& line : answer) csv += "WHAT A PAYMENT CAN BUY," + csvCell(line) + ",,,\r\n";
  return csv;
}

std::string printRefinancing(const RefinancePage& page, int reached, const std::vector<std::string>& answer,
                             const Settings& settings, const PrintChoice& choice, const ReportClock& clock) {
  // The form that was not chosen is passed empty, so only the one needed is built.
  if (choice.kind == PrintKind::Csv) return printPage({}, refinanceCsv(page, reached, answer), "", settings, choice);
  return printPage(refinanceLines(page, reached, answer, settings, clock), "", kTitle, settings, choice);
}

}  // namespace kv::worksheet
