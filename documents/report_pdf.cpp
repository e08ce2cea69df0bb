/*
 * Turns the report's printer bytes and the loan's results into pages of text lines, and draws
 * those lines on paper with cairo. The page builders return plain strings, which drawReportPage
 * then sets row by row on the 66-line form, with one ReportGeometry measured from the font for all
 * the text pages of a document. The summary, estimate and yearly pages take their heading from the
 * report itself, printed again and split by reportPages. The PDF gathers in a string through a
 * stream surface, and a missing font or a cairo error gives nothing instead of a partial document.
 */
#include "documents/report_pdf.hpp"

#include "documents/cairo_output.hpp"
#include "documents/report.hpp"
#include "documents/report_chart.hpp"
#include "documents/report_font.hpp"
#include "documents/yearly_table.hpp"

#include "loan/calculation_types.hpp"
#include "loan/loan_outcome.hpp"
#include "loan/yearly.hpp"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kv::documents {

namespace {

// A page holds the printer's 66 lines of 80 columns inside half-inch margins.
constexpr double kPageMargin = 36;
constexpr int kLinesOnForm = 66;
constexpr int kColumns = 80;
constexpr double kLargestFont = 10;
// years on a yearly page: under the heading's nine lines, well inside the form's 66
constexpr std::size_t kYearsOnAPage = 50;

// Measures "M" at the largest size and scales from there, which serves for every character because
// the face is monospaced; that face must already be set on cr. On Letter the leading is 720 / 66 =
// 10.9 points, and with an advance of 6 points the width would allow 10 * 540 / 480 = 11.25, so
// the size stays 10. The left edge is then (612 - 480) / 2 / 6 = 11 columns, or 66 points.
ReportGeometry geometryFor(cairo_t* cr, PaperSize paper) {
  cairo_set_font_size(cr, kLargestFont);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "M", &ext);
  const double pitchAtLargest = ext.x_advance;
  ReportGeometry g;
  g.leading = (paper.height - 2 * kPageMargin) / kLinesOnForm;
  g.fontSize =
      std::min({kLargestFont, g.leading, kLargestFont * (paper.width - 2 * kPageMargin) / (kColumns * pitchAtLargest)});
  g.pitch = pitchAtLargest * g.fontSize / kLargestFont;
  // centred, on a whole number of columns from the paper's edge, as a printer's carriage would set it
  g.left = std::round((paper.width - kColumns * g.pitch) / 2 / g.pitch) * g.pitch;
  return g;
}

std::string trimmedName(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Sets its own colour and size but takes the font face from cr. The row index alone fixes the
// height, so blank lines can be skipped without moving those below; on Letter the first baseline
// is 36 + 10.9 * 0.75, about 44.2 points down.
void drawReportPage(cairo_t* cr, const std::vector<std::string>& lines, const ReportGeometry& g) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, g.fontSize);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (lines[r].find_first_not_of(' ') == std::string::npos) continue;
    // the baseline a quarter of a line above the line's foot
    cairo_move_to(cr, g.left, kPageMargin + g.leading * (static_cast<double>(r) + 0.75));
    cairo_show_text(cr, lines[r].c_str());
  }
}

}  // namespace

// Cuts at form feeds first, then at CR LF within each page. A separator at the very end adds
// nothing: "A", CR LF, CR LF, "B", form feed is one page of three lines, the middle one empty. Two
// form feeds in a row leave an empty page between them.
std::vector<std::vector<std::string>> reportPages(std::string_view bytes) {
  if (bytes.substr(0, 2) ==
      "\x1b"
      "E")
    bytes.remove_prefix(2);
  std::vector<std::vector<std::string>> pages;
  while (!bytes.empty()) {
    const std::size_t feed = bytes.find('\f');
    std::string_view page = bytes.substr(0, feed);
    std::vector<std::string> lines;
    while (!page.empty()) {
      const std::size_t end = page.find("\r\n");
      lines.emplace_back(page.substr(0, end));
      page = end == std::string_view::npos ? std::string_view{} : page.substr(end + 2);
    }
    pages.push_back(std::move(lines));
    bytes = feed == std::string_view::npos ? std::string_view{} : bytes.substr(feed + 1);
  }
  return pages;
}

// Each later section brings its own blank line ahead of it, so a loan without today's terms,
// extras or warnings ends on the disclosure's last line.
std::vector<std::string> borrowerSummary(const loan::Results& results) {
  std::vector<std::string> lines = loan::disclosureLines(results.disclosure);
  if (!results.todaysSummary.empty()) lines.emplace_back();
  lines.insert(lines.end(), results.todaysSummary.begin(), results.todaysSummary.end());
  if (results.hasExtras) {
    lines.emplace_back();
    for (std::string& line : loan::extraDisclosureLines(loan::extraSummaryOf(results)))
      lines.push_back(std::move(line));
  }
  if (!results.loanWarnings.empty()) lines.emplace_back();
  for (const std::string& w : results.loanWarnings) lines.push_back("WARNING: " + w);
  return lines;
}

namespace {

// The report's own title and date lines head a page of its own, so the page is known for the same report.
std::vector<std::string> pageHeading(const loan::LoanTerms& terms, const loan::Results& results,
                                     const PdfSettings& settings) {
  // Prints the whole report to keep its first page, so front() relies on the report having at
  // least one.
  std::vector<std::string> lines =
      reportPages(reportBytes(terms, results, ReportSettings{settings.title, settings.date, settings.time})).front();
  lines.resize(std::min<std::size_t>(lines.size(), 2));
  // the report's pages keep their own numbers: this page has none
  if (lines.size() == 2 && lines[1].size() > 66) lines[1].resize(66);
  return lines;
}

}  // namespace

std::vector<std::string> estimatePage(const loan::LoanTerms& terms, const loan::Results& results,
                                      const PdfSettings& settings, const std::vector<std::string>& estimate) {
  std::vector<std::string> lines = pageHeading(terms, results, settings);
  lines.emplace_back();
  lines.emplace_back();
  lines.push_back(std::string(30, ' ') + "LOAN ESTIMATE FIGURES");
  lines.emplace_back();
  for (const std::string& s : estimate) lines.push_back(std::string(1, ' ') + s);
  return lines;
}

std::vector<std::vector<std::string>> yearlyPages(const loan::LoanTerms& terms, const loan::Results& results,
                                                  const PdfSettings& settings) {
  const loan::YearlySummary summary = loan::yearlySummaryOf(loan::loanOutcomeOf(terms, results));
  const std::vector<std::string> years = yearlyLines(summary);
  std::vector<std::vector<std::string>> pages;
  // Calendar years take precedence over the payment interval, which matters only when the years
  // are counted from the loan's start.
  const std::string kind = summary.calendarYears ? "CALENDAR YEARS OF THE DUE DATES"
                           : results.disclosure.interval == loan::PaymentInterval::Biweekly
                               ? "LOAN YEARS OF 26 PAYMENTS"
                               : "LOAN YEARS OF 12 PAYMENTS";
  // 120 years make pages of 50, 50 and 20, each with the full heading; no years make no page.
  for (std::size_t first = 0; first < years.size(); first += kYearsOnAPage) {
    std::vector<std::string> lines = pageHeading(terms, results, settings);
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(std::string(29, ' ') + "THE LOAN YEAR BY YEAR");
    // Centres the text in 80 columns: 25 characters get (80 - 25) / 2 = 27 blanks before them.
    lines.push_back(std::string((80 - kind.size()) / 2, ' ') + kind);
    lines.emplace_back();
    lines.push_back(yearlyHeading());
    lines.emplace_back();
    for (std::size_t y = first; y < std::min(years.size(), first + kYearsOnAPage); ++y) lines.push_back(years[y]);
    pages.push_back(std::move(lines));
  }
  return pages;
}

std::vector<std::string> summaryPage(const loan::LoanTerms& terms, const loan::Results& results,
                                     const PdfSettings& settings, const std::vector<std::string>& summary) {
  std::vector<std::string> lines = pageHeading(terms, results, settings);
  // Columns count from 1, as in the report's layout, so column 10 puts nine blanks before the
  // text; column 0 would wrap around.
  const auto line = [](std::size_t column, std::string_view text) {
    std::string l(column - 1, ' ');
    l += text;
    return l;
  };
  lines.emplace_back();
  lines.emplace_back();
  lines.push_back(line(31, "SUMMARY OF THE LOAN"));
  lines.emplace_back();
  // Taken by value, since the loop below overwrites characters and the terms must stay as they
  // are.
  for (std::string text : terms.description) {
    for (char& c : text) {
      // Works on bytes, so a character of two bytes in UTF-8 becomes two question marks and the
      // text keeps its length in bytes.
      if (c < ' ' || c > '~') c = '?';  // as the report prints them
    }
    if (text.find_first_not_of(' ') != std::string::npos) lines.push_back(line(10, text));
  }
  lines.push_back(line(10, trimmedName(loan::loanTypeName(terms.types))));
  lines.emplace_back();
  for (const std::string& s : summary) lines.push_back(line(6, s));
  lines.emplace_back();
  lines.push_back(line(6, "The pages that follow are the loan's report: its terms and every payment."));
  return lines;
}

std::optional<std::string> reportPdf(const loan::LoanTerms& terms, const loan::Results& results,
                                     const PdfSettings& settings, std::string_view report,
                                     const std::vector<std::string>& summary,
                                     const std::vector<std::string>& estimate) {
  const FontFace face = reportFontFace();
  if (!face) return std::nullopt;
  const PaperSize paper = sizeOf(settings.paper);
  const auto pages = reportPages(report);
  const ChartSeries series = chartSeriesOf(terms, results);

  std::string bytes;
  // The surface writes into bytes through appendTo, so bytes is declared first and outlives it on
  // every return.
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      cairo_pdf_surface_create_for_stream(appendTo, &bytes, paper.width, paper.height));
  // The loan type's name stands in when the series has no title lines.
  const std::string title = series.title.empty() ? series.loanTypeName : series.title.front();
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "KOR/VALD");
  {
    std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
    // The face has to be set before geometryFor, which measures with whatever face the context
    // holds.
    cairo_set_font_face(cr.get(), face.get());
    const ReportGeometry geometry = geometryFor(cr.get(), paper);
    drawReportPage(cr.get(), summaryPage(terms, results, settings, summary), geometry);
    cairo_show_page(cr.get());
    if (!estimate.empty()) {
      drawReportPage(cr.get(), estimatePage(terms, results, settings, estimate), geometry);
      cairo_show_page(cr.get());
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
      drawReportPage(cr.get(), pages[p], geometry);
      cairo_show_page(cr.get());
      if (p == 0) {
        // The chart draws on the same context; restoring it keeps the chart's font and
        // transformation off the report pages that follow, as drawReportPage does not set the face
        // again.
        cairo_save(cr.get());
        drawChartPage(cr.get(), series, paper, face.get());
        cairo_restore(cr.get());
        cairo_show_page(cr.get());
      }
    }
    for (const std::vector<std::string>& page : yearlyPages(terms, results, settings)) {
      drawReportPage(cr.get(), page, geometry);
      cairo_show_page(cr.get());
    }
    // A cairo context keeps its first error and ignores later drawing, so one check after the last
    // page covers them all.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  // Finishing writes the end of the PDF into bytes. It must come after the context is released and
  // before the return, which takes bytes before the surface's destructor runs; the status after it
  // also catches errors from this last writing.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return bytes;
}

// Follows the same order of set-up, drawing and finishing as reportPdf, but sets only the pages it
// is given. An empty page still takes a sheet, since cairo_show_page runs for each.
std::optional<std::string> linesPdf(const std::vector<std::vector<std::string>>& pages, Paper paper,
                                    const std::string& title) {
  const FontFace face = reportFontFace();
  if (!face) return std::nullopt;
  const PaperSize size = sizeOf(paper);
  std::string bytes;
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      cairo_pdf_surface_create_for_stream(appendTo, &bytes, size.width, size.height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "KOR/VALD");
  {
    std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
    cairo_set_font_face(cr.get(), face.get());
    const ReportGeometry geometry = geometryFor(cr.get(), size);
    for (const std::vector<std::string>& page : pages) {
      drawReportPage(cr.get(), page, geometry);
      cairo_show_page(cr.get());
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return bytes;
}

std::optional<ReportGeometry> reportGeometry(Paper paper) {
  const FontFace face = reportFontFace();
  if (!face) return std::nullopt;
  // Measuring needs a context but draws nothing, so a surface of one pixel is enough; the paper's
  // size enters only through geometryFor.
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
  cairo_set_font_face(cr.get(), face.get());
  return geometryFor(cr.get(), sizeOf(paper));
}

}  // namespace kv::documents
