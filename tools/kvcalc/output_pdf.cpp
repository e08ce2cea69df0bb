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
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

// The font is the one thing a PDF or a chart needs that may be missing; found before drawing, to say so.
bool fontOrFailure(std::string& failure) {
  if (worksheet::reportFontFace()) return true;
  failure = std::string("the font ") + worksheet::kReportFontFamily +
            " was not found through fontconfig (fonts-dejavu-core)";
  return false;
}

}  // namespace

bool isChartFileName(const std::string& fileName) {
  const std::string ending = lowerEnding(fileName);
  return fileName.size() > 4 && (ending == ".svg" || ending == ".png");
}

std::optional<std::string> pdfOutput(const LoanSheet& loan, const loan::Results& figures,
                                     const worksheet::Settings& settings, const ReportTime& when,
                                     std::string& failure) {
  if (!fontOrFailure(failure)) return std::nullopt;
  // the report's pages hold what --format report prints, the premium included
  std::vector<std::string> summary = loan::disclosureLines(figures.disclosure);
  if (!figures.todaysSummary.empty()) summary.emplace_back();
  summary.insert(summary.end(), figures.todaysSummary.begin(), figures.todaysSummary.end());
  std::optional<std::string> pdf = worksheet::reportPdf(
      loan.sheet, settings, worksheet::ReportClock{when.date, when.time}, reportOutput(loan, figures, settings, when),
      worksheet::withWarnings(worksheet::withExtraSummary(summary, loan.sheet), loan.sheet),
      figures.estimate ? loan::loanEstimateLines(*figures.estimate) : std::vector<std::string>{});
  if (!pdf) failure = "the PDF could not be drawn";
  return pdf;
}

std::optional<std::string> chartOutput(const LoanSheet& loan, const worksheet::Settings& settings,
                                       const std::string& fileName, std::string& failure) {
  if (!fontOrFailure(failure)) return std::nullopt;
  const auto format = lowerEnding(fileName) == ".svg" ? worksheet::ChartFormat::Svg : worksheet::ChartFormat::Png;
  const worksheet::Paper paper = worksheet::paperFromSetting(settings.paper).value_or(worksheet::Paper::Letter);
  std::optional<std::string> image = worksheet::chartImage(loan.sheet, paper, format);
  if (!image) failure = "the chart could not be drawn";
  return image;
}

}  // namespace kv::kvcalc
