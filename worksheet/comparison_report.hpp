#pragma once
/// The comparison's figures as the screen and the printed comparison show them: the loan model's columns for
/// the slots that hold a loan, each figure in a cell of at most 13 columns, and the printed page, its CSV and PDF.

#include "comparison_slots.hpp"
#include "report.hpp"
#include "settings.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::worksheet {

/// The loan model's comparison laid on the slots: the column of each slot that holds a loan, in slot order.
struct SlotComparison {
  std::array<std::optional<loan::ComparisonColumn>, screens::kva001l::kSlots> columns;
  /// Why there is no comparison (fewer than two loans); each loan alone is still shown.
  std::optional<std::string> refused;
  int base = 0;  ///< the slot (1..4) the others are measured against; 0: none
};

SlotComparison compareSlots(const ComparisonSlots& slots);

/// The cells of a slot's column on a page, one a line from the first figure line: the loan's own figures, or
/// against the first loan; a refused loan's "REFUSED" and its field and message in pieces of 13 columns.
std::vector<std::string> loanCells(const loan::ComparisonColumn& column, bool base);
std::vector<std::string> againstCells(const loan::ComparisonColumn& column, bool base);

/// Money in a cell: with thousands separators while they fit in 13 columns, without them beyond.
std::string cellMoney(std::int64_t cents);
/// A refused loan's cells: "REFUSED", then its field and message in pieces of 13 columns; `lines` of them.
std::vector<std::string> refusedCells(const loan::SlotError& error, std::size_t lines);

/// A printed page's first lines: the report's title and date lines, two blank, then `title` centred.
std::vector<std::string> printedHeading(std::string_view title, const Settings& settings, const ReportClock& clock);

/// The printed comparison: 80-column lines, heading as the report's, both pages' lines under it.
std::vector<std::string> comparisonLines(const SlotComparison& comparison, const Settings& settings,
                                         const ReportClock& clock);
/// The lines as the printer takes them: ESC "E", each line CR LF, a form feed at the end.
std::string comparisonReportBytes(const std::vector<std::string>& lines);
/// A line a figure: the figure's name and each slot's cell, money without thousands separators.
std::string comparisonCsv(const SlotComparison& comparison);
/// The lines on one PDF page set as the report's PDF sets its pages; nothing when the font is not there.
std::optional<std::string> comparisonPdf(const std::vector<std::string>& lines, const Settings& settings);

/// Lines on one PDF page titled `title`, set as the report's PDF sets its pages; nothing when the font is not there.
std::optional<std::string> pagePdf(const std::vector<std::string>& lines, std::string_view title,
                                   const Settings& settings);
/// A printed page where F4's window said: `csv` for CSV, else the lines to the printer, a report file or a PDF.
/// The message says where it went, as the report's does.
std::string printPage(const std::vector<std::string>& lines, const std::string& csv, std::string_view title,
                      const Settings& settings, const PrintChoice& choice);

/// Sends the comparison where F4's window said; the message says where it went, as the report's does.
std::string printComparison(const SlotComparison& comparison, const Settings& settings, const PrintChoice& choice,
                            const ReportClock& clock);

}  // namespace kv::worksheet
