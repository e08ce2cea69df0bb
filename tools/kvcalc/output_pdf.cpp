/*
 * Draws a computed loan as a PDF, or its chart alone as an image, through the documents' drawing
 * code. Both paths look for the report font first, then settle the paper, then draw; a failure at
 * either end comes back as no value, with its reason in `failure`.
 */
#include "output.hpp"

#include "documents/chart_series.hpp"
#include "documents/report_chart.hpp"
#include "documents/report_font.hpp"
#include "documents/report_pdf.hpp"

#include <algorithm>
#include <cctype>

namespace kv::kvcalc {

namespace {

// The last four characters in lower case: "Loan.SVG" gives ".svg". The length is tested first
// because size() - 4 would wrap round on a shorter name.
std::string lowerEnding(const std::string& fileName) {
  std::string ending = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : "";
  // std::tolower takes only unsigned char values or EOF, hence the unsigned parameter for bytes
  // above 0x7F.
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

// The font is the one thing a PDF or a chart needs that may be missing; found before drawing, to say so.
bool fontOrFailure(std::string& failure) {
  if (documents::reportFontFace()) return true;
  failure = std::string("the font ") + documents::kReportFontFamily +
            " was not found through fontconfig (fonts-dejavu-core)";
  return false;
}

}  // namespace

bool isChartFileName(const std::string& fileName) {
  const std::string ending = lowerEnding(fileName);
  // More than four characters, so a bare ".svg" with no name before it is not a chart file.
  return fileName.size() > 4 && (ending == ".svg" || ending == ".png");
}

std::optional<std::string> pdfOutput(const LoanSheet& loan, const loan::Results& figures,
                                     const worksheet::Settings& settings, const ReportTime& when,
                                     std::string& failure) {
  if (!fontOrFailure(failure)) return std::nullopt;
  // the report's pages hold what --format report prints, the premium included
  const documents::PdfSettings pdfSettings{
      settings.title, when.date, when.time,
      documents::paperFromSetting(settings.paper).value_or(documents::Paper::Letter)};
  std::optional<std::string> pdf =
      documents::reportPdf(loan.terms(), figures, pdfSettings, reportOutput(loan, figures, settings, when),
                           documents::borrowerSummary(figures),
                           figures.estimate ? loan::loanEstimateLines(*figures.estimate) : std::vector<std::string>{});
  if (!pdf) failure = "the PDF could not be drawn";
  return pdf;
}

std::optional<std::string> chartOutput(const LoanSheet& loan, const loan::Results& results,
                                       const worksheet::Settings& settings, const std::string& fileName,
                                       std::string& failure) {
  if (!fontOrFailure(failure)) return std::nullopt;
  // Whatever does not end in ".svg" is drawn as PNG; the name is not checked again here.
  const auto format = lowerEnding(fileName) == ".svg" ? documents::ChartFormat::Svg : documents::ChartFormat::Png;
  // A setting that names no known paper falls back to letter here, though runSingleLoan refuses it
  // before drawing.
  const documents::Paper paper = documents::paperFromSetting(settings.paper).value_or(documents::Paper::Letter);
  std::optional<std::string> image =
      documents::chartImage(documents::chartSeriesOf(loan.terms(), results), paper, format);
  if (!image) failure = "the chart could not be drawn";
  return image;
}

}  // namespace kv::kvcalc
