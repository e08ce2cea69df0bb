/*
 * Turns the loan in the worksheet into the bytes of a PDF and sends them to a path. The three
 * reportPdf overloads form a chain: the shortest builds the report, summary and estimate itself,
 * the next passes an empty estimate, and the last hands everything to the documents' code. Summary
 * lines are made as plain text first, so the caller can also supply its own.
 */
#include "report_pdf.hpp"

#include "loan_terms.hpp"

#include "loan/disclosure.hpp"
#include "loan/results.hpp"

#include <algorithm>
#include <cctype>

namespace kv::worksheet {

namespace {

documents::PdfSettings pdfSettingsOf(const Settings& settings, const ReportClock& clock) {
  // A paper setting that paperFromSetting does not recognise falls back to Letter, so the PDF
  // still gets a page size.
  return documents::PdfSettings{settings.title, clock.date, clock.time,
                                paperFromSetting(settings.paper).value_or(Paper::Letter)};
}

}  // namespace

std::vector<std::string> premiumSummaryLines(const Worksheet& sheet) {
  if (!premiumOf(sheet)) return {};
  constexpr std::string_view kLabel = "MORTGAGE INSURANCE: ";
  // The first line starts as the 20-character label alone; continuation lines start with 20
  // blanks, so their pieces align under the first.
  std::vector<std::string> lines{std::string(kLabel)};
  const std::vector<std::string> texts = loan::insuranceTexts(computedResultsOf(sheet));
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::string piece = texts[k] + (k + 1 < texts.size() ? ";" : "");
    // The first test keeps a piece wider than the line from leaving an empty label line behind: it
    // breaks only once the line holds a piece. The 1 counts the joining blank.
    if (lines.back().size() > kLabel.size() && lines.back().size() + 1 + piece.size() > loan::kDisclosureWidth)
      lines.push_back(std::string(kLabel.size(), ' '));
    // The label and the indent already end in a blank, so only a second or later piece needs one.
    if (lines.back().back() != ' ') lines.back() += ' ';
    lines.back() += piece;
  }
  return lines;
}

std::vector<std::string> worksheetSummary(const Worksheet& sheet) {
  std::vector<std::string> lines = documents::borrowerSummary(computedResultsOf(sheet));
  const std::vector<std::string> premium = premiumSummaryLines(sheet);
  if (!premium.empty()) {
    // An empty line parts the premium from the borrower's summary, added only when there is a
    // premium to show.
    lines.emplace_back();
    lines.insert(lines.end(), premium.begin(), premium.end());
  }
  return lines;
}

std::vector<std::string> estimatePage(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                      const std::vector<std::string>& estimate) {
  return documents::estimatePage(computedTermsOf(sheet), computedResultsOf(sheet), pdfSettingsOf(settings, clock),
                                 estimate);
}

std::vector<std::string> summaryPage(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                     const std::vector<std::string>& summary) {
  return documents::summaryPage(computedTermsOf(sheet), computedResultsOf(sheet), pdfSettingsOf(settings, clock),
                                summary);
}

std::optional<std::string> reportPdf(const Worksheet& sheet, const Settings& settings, const ReportClock& clock) {
  // a loan of today's terms gets the Loan Estimate's page, as kvcalc's --loan-estimate does
  const bool todays = !sheet.todaysSummary.empty() && sheet.estimate;
  // The one clock goes into both the report's bytes and the PDF settings, so the two agree on date
  // and time.
  return reportPdf(sheet, settings, clock, reportBytes(sheet, settings, clock.date, clock.time),
                   worksheetSummary(sheet),
                   todays ? loan::loanEstimateLines(*sheet.estimate) : std::vector<std::string>{});
}

std::optional<std::string> reportPdf(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                     std::string_view report, const std::vector<std::string>& summary) {
  return reportPdf(sheet, settings, clock, report, summary, {});
}

std::optional<std::string> reportPdf(const Worksheet& sheet, const Settings& settings, const ReportClock& clock,
                                     std::string_view report, const std::vector<std::string>& summary,
                                     const std::vector<std::string>& estimate) {
  return documents::reportPdf(computedTermsOf(sheet), computedResultsOf(sheet), pdfSettingsOf(settings, clock), report,
                              summary, estimate);
}

bool isPdfDestination(std::string_view destination) {
  // The length test keeps size() - 4 from wrapping below zero; "LOAN.PDF" passes, "|lpr a.pdf"
  // does not.
  if (destination.empty() || destination.front() == '|' || destination.size() < 4) return false;
  std::string ending(destination.substr(destination.size() - 4));
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == ".pdf";
}

PrintOutcome writeReportPdf(const std::string& path, const Worksheet& sheet, const Settings& settings,
                            const ReportClock& clock) {
  const std::optional<std::string> pdf = reportPdf(sheet, settings, clock);
  // Nothing is sent when the PDF fails, so the destination stays untouched.
  if (!pdf) return PrintOutcome{false, "THE PDF COULD NOT BE MADE"};
  return sendToPrinter(path, *pdf, settings.printTimeout);
}

}  // namespace kv::worksheet
