#include "output.hpp"

#include "report_chart.hpp"
#include "report_font.hpp"
#include "report_pdf.hpp"

#include <algorithm>
#include <cctype>

namespace kv::kvcalc {

namespace {

std::string lowerEnding(const std::string& fileName) {
  std::string ending = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : "";
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

// The reasons a PDF or a chart cannot be made that a user can do something about, found before drawing.
std::optional<worksheet::Paper> paperOrFailure(const worksheet::Settings& settings, std::string& failure) {
  const std::optional<worksheet::Paper> paper = worksheet::paperFromSetting(settings.paper);
  if (!paper) {
    failure = "KORVALD_PAPER: '" + settings.paper + "' is neither A4 nor letter";
    return std::nullopt;
  }
  if (!worksheet::reportFontFace()) {
    failure = std::string("the font ") + worksheet::kReportFontFamily + " was not found through fontconfig (fonts-dejavu-core)";
    return std::nullopt;
  }
  return paper;
}

}  // namespace

bool isChartFileName(const std::string& fileName) {
  const std::string ending = lowerEnding(fileName);
  return fileName.size() > 4 && (ending == ".svg" || ending == ".png");
}

std::optional<std::string> pdfOutput(const LoanSheet& loan, const worksheet::Settings& settings, const ReportTime& when,
                                     std::string& failure) {
  if (!paperOrFailure(settings, failure)) return std::nullopt;
  std::optional<std::string> pdf = worksheet::reportPdf(loan.sheet, settings, worksheet::ReportClock{when.date, when.time});
  if (!pdf) failure = "the PDF could not be drawn";
  return pdf;
}

std::optional<std::string> chartOutput(const LoanSheet& loan, const worksheet::Settings& settings,
                                       const std::string& fileName, std::string& failure) {
  const std::optional<worksheet::Paper> paper = paperOrFailure(settings, failure);
  if (!paper) return std::nullopt;
  const auto format = lowerEnding(fileName) == ".svg" ? worksheet::ChartFormat::Svg : worksheet::ChartFormat::Png;
  std::optional<std::string> image = worksheet::chartImage(loan.sheet, *paper, format);
  if (!image) failure = "the chart could not be drawn";
  return image;
}

}  // namespace kv::kvcalc
