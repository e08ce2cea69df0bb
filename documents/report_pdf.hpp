#pragma once
/// The report as a PDF: the borrower's summary page, then the printed report's pages, each line where the printer
/// puts it, set in a monospace font embedded in the file, with the chart page after the first report page and the
/// loan year by year after the last.

#include "documents/report_paper.hpp"

#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::documents {

struct PdfSettings {
  std::string title;  ///< the installation's title, as the report prints it
  std::string date;   ///< "MM/DD/YY"
  std::string time;   ///< "hh:mm:ss"
  Paper paper = Paper::Letter;
};

/// The printed report's bytes as pages of lines: split at the form feeds and at CR LF, ESC "E" dropped.
/// A double blank is the two lines it advances the paper by.
std::vector<std::vector<std::string>> reportPages(std::string_view bytes);

/// Where the report's lines go on the paper, in points: 80 columns and the printer's 66 lines a page.
struct ReportGeometry {
  double fontSize = 0, pitch = 0, leading = 0, left = 0;
};

/// The geometry on `paper`; nothing when the font is not there.
std::optional<ReportGeometry> reportGeometry(Paper paper);

/// The borrower's summary as the viewer shows it: the disclosure's lines, today's terms' lines, what the extra
/// payments save, and the loan's warnings, each "WARNING: ...".
std::vector<std::string> borrowerSummary(const loan::Results& results);

/// The PDF's bytes from the report's bytes and the summary's lines, with a page of the Loan Estimate's figures
/// after the summary's when `estimate` has lines, and the loan year by year after the report's pages; nothing
/// when the font is not there or cairo failed.
std::optional<std::string> reportPdf(const loan::LoanTerms& terms, const loan::Results& results,
                                     const PdfSettings& settings, std::string_view reportBytes,
                                     const std::vector<std::string>& summary,
                                     const std::vector<std::string>& estimate = {});

/// The pages after the report: the summary page's heading lines, then the loan's years, fifty a page.
std::vector<std::vector<std::string>> yearlyPages(const loan::LoanTerms& terms, const loan::Results& results,
                                                  const PdfSettings& settings);

/// Pages of 80-column lines set as the report's pages are, under `title`; nothing when the font is not there.
std::optional<std::string> linesPdf(const std::vector<std::vector<std::string>>& pages, Paper paper,
                                    const std::string& title);

/// The Loan Estimate's page: the summary page's heading lines, then the figures' lines.
std::vector<std::string> estimatePage(const loan::LoanTerms& terms, const loan::Results& results,
                                      const PdfSettings& settings, const std::vector<std::string>& estimate);

/// The summary page's 80-column lines: the report's title and date lines, the heading, the loan's description
/// and the summary's lines under it.
std::vector<std::string> summaryPage(const loan::LoanTerms& terms, const loan::Results& results,
                                     const PdfSettings& settings, const std::vector<std::string>& summary);

}  // namespace kv::documents
