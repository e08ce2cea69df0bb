#pragma once
/// The report as a PDF: the printed report's pages, each line where the printer puts it, set in a monospace
/// font embedded in the file, with the chart page after the first page.

#include "printer.hpp"
#include "program.hpp"
#include "report.hpp"
#include "report_paper.hpp"

#include "documents/report_pdf.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kv::worksheet {

using documents::reportGeometry;
using documents::ReportGeometry;
using documents::reportPages;

/// The PDF's bytes; nothing when the font is not there or cairo failed. Its first page is the borrower's
/// summary, then come the printed report's pages with the chart page after the first of them.
std::optional<std::string> reportPdf(const Worksheet& sheet, const Settings& settings, const ReportClock& clock);

/// The same with the report's bytes and the summary's lines given (kvcalc's report names the premium).
std::optional<std::string> reportPdf(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                     std::string_view reportBytes, const std::vector<std::string>& summary);

/// The same with a page of the Loan Estimate's figures after the summary's, when `estimate` has lines.
std::optional<std::string> reportPdf(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                     std::string_view reportBytes, const std::vector<std::string>& summary,
                                     const std::vector<std::string>& estimate);

/// The Loan Estimate's page: the summary page's heading lines, then the figures' lines.
std::vector<std::string> estimatePage(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                      const std::vector<std::string>& estimate);

/// The summary page's 80-column lines: the report's title and date lines, the heading, the loan's description
/// and the summary's lines under it.
std::vector<std::string> summaryPage(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                     const std::vector<std::string>& summary);

/// The worksheet's summary lines, as the viewer shows them.
std::vector<std::string> worksheetSummary(const Worksheet& sheet);

/// The premium the figures include, for a loan whose F6 holds another than the default one: "MORTGAGE
/// INSURANCE: none", or the basis and each row, as many lines of the summary's width as they take; nothing for
/// the default premium, whose summary stays as it always was.
std::vector<std::string> premiumSummaryLines(const Worksheet& sheet);

/// A printer setting that names a PDF: a path (not a "|command") whose name ends in ".pdf", in any case.
bool isPdfDestination(std::string_view destination);

/// The PDF sent to `path` as the printer's report is (a regular file through a scratch file renamed into
/// place, so a failure leaves nothing half written); not printed when the PDF could not be made or written.
PrintOutcome writeReportPdf(const std::string& path, const Worksheet& sheet, const Settings& settings,
                            const ReportClock& clock);

}  // namespace kv::worksheet
