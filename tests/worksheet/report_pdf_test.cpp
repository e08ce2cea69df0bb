// The PDF: the printed report's lines page by page where the printer puts them, the chart page after page 1,
// the paper setting, the embedded font; and F4 to a printer path that names a PDF.
#include "report_pdf.hpp"

#include "loan_terms.hpp"

#include "pdf_tools.hpp"
#include "report_golden.hpp"
#include "report_loans.hpp"
#include "screen/virtual_terminal.hpp"
#include "services/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <utility>

namespace kv::worksheet {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Checks the report as a PDF in two stages. The parameterised test builds the PDF for five loan
// and paper pairs, writes it to a scratch directory and reads its text back with PDF tools,
// comparing it with the lines that reportBytes gives for the same sheet, settings and clock. The
// PdfPrinter tests go through printReport instead and look at what lies at the destination and
// what the entry screen's message says. Two small tests between them pin how a destination is
// recognised as a PDF and how the paper setting is read.
std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

struct PdfCase {
  const char* id;
  std::function<Worksheet()> loan;
  Paper paper;
};

class ReportPdf : public ::testing::TestWithParam<PdfCase> {
 protected:
  // The paper travels as the setting's text, so the test covers the reading of that text as well
  // as the layout.
  Settings settings() const {
    Settings s;
    s.title = kTitleSetting;
    s.paper = GetParam().paper == Paper::A4 ? "A4" : "letter";
    return s;
  }
  const ReportClock clock{std::string(kDate), std::string(kTime)};
  services::testing::TempDir dir;
};

TEST_P(ReportPdf, HoldsTheSummaryThenThePrintedReportsLinesPageByPageWithTheChartPageAfterTheFirst) {
  const Worksheet sheet = GetParam().loan();
  const std::optional<std::string> pdf = reportPdf(sheet, settings(), clock);
  ASSERT_TRUE(pdf.has_value());
  const fs::path file = dir.path() / "report.pdf";
  writeFile(file, *pdf);
  const std::optional<ReportGeometry> geometry = reportGeometry(GetParam().paper);
  ASSERT_TRUE(geometry.has_value());

  // The plain report is the reference for the PDF's text, so it must itself be well formed before
  // its pages are compared.
  const ReadReport printed = readReport(reportBytes(sheet, settings(), clock.date, clock.time));
  ASSERT_EQ(printed.fault, "");
  const auto text = pdfTextPages(file, geometry->pitch);
  const auto years =
      documents::yearlyPages(computedTermsOf(sheet), computedResultsOf(sheet),
                             documents::PdfSettings{settings().title, clock.date, clock.time, GetParam().paper});
  ASSERT_EQ(years.size(), 1u) << "at most fifty years a page";
  // The three extra pages stand at the front, after report page 1 and at the end. For 360 periods
  // that is 9 + 3 = 12.
  ASSERT_EQ(text.size(), printed.pages.size() + 3)
      << "the summary, the report's pages, one chart page and the loan year by year";
  EXPECT_EQ(withoutMargin(text.back()), onPaper(years.front())) << "the years after the report";
  EXPECT_EQ(withoutMargin(text[0]), onPaper(summaryPage(sheet, settings(), clock, worksheetSummary(sheet))));
  const std::string summary = pdfPageText(file, 1);
  for (const char* label : {"SUMMARY OF THE LOAN", "FINANCE CHARGE", "AMOUNT FINANCED", "TOTAL OF PAYMENTS",
                            "PAYMENT SCHEDULE", "LAST PAYMENT"}) {
    EXPECT_NE(summary.find(label), std::string::npos) << label << " on the summary page:\n" << summary;
  }
  for (std::size_t p = 0; p < printed.pages.size(); ++p) {
    // The chart takes index 2, so report page 1 (p = 0) is at index 1 and report page 2 (p = 1) at
    // index 3; from there on the offset stays 2.
    const std::size_t inPdf = p == 0 ? 1 : p + 2;
    EXPECT_EQ(withoutMargin(text[inPdf]), onPaper(printed.pages[p])) << "report page " << p + 1;
  }
  // pdfPageText counts pages from 1 while text is indexed from 0, so page 3 here is text[2], the
  // one the loop above passed over.
  const std::string chartPage = pdfPageText(file, 3);
  const std::string description(sheet.entry.field(screens::kva001::kDescription1));
  EXPECT_NE(chartPage.find(description.substr(0, description.find_last_not_of(' ') + 1)), std::string::npos)
      << "the description is the chart page's title:\n"
      << chartPage;
  for (const char* label : {"BALANCE", "PRINCIPAL", "INTEREST", "YEAR OF THE LOAN", "$0.00"})
    EXPECT_NE(chartPage.find(label), std::string::npos) << label << " on the chart page:\n" << chartPage;

  const std::string info = commandOutput("pdfinfo '" + file.string() + "'");
  // Sizes are in points of 1/72 inch: letter is 8.5 x 72 = 612 by 11 x 72 = 792, and A4 is 210 by
  // 297 mm.
  EXPECT_NE(info.find(GetParam().paper == Paper::A4 ? "595.276 x 841.89 pts (A4)" : "612 x 792 pts (letter)"),
            std::string::npos)
      << info;
  const std::string fonts = commandOutput("pdffonts '" + file.string() + "'");
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("yes yes"), std::string::npos) << "embedded (as a subset):\n" << fonts;
}

INSTANTIATE_TEST_SUITE_P(Loans, ReportPdf,
                         ::testing::Values(PdfCase{"fixed360", fixedLoan, Paper::Letter},
                                           PdfCase{"step", stepLoan, Paper::A4},
                                           PdfCase{"adjustable", adjustableLoan, Paper::Letter},
                                           PdfCase{"equal", equalLoan, Paper::A4},
                                           PdfCase{"fixed360A4", fixedLoan, Paper::A4}),
                         [](const auto& i) { return std::string(i.param.id); });

TEST(PdfDestination, APathEndingInPdfInAnyCaseAndNeverACommand) {
  struct Case {
    const char* destination;
    bool pdf;
  };
  // The ending alone decides for a path, so a bare ".pdf" counts and "pdf" without the dot does
  // not; a leading "|" makes it a command even when the text ends in .pdf.
  const Case cases[] = {{"report.pdf", true},   {"/tmp/LOAN.PDF", true}, {"a.Pdf", true},
                        {".pdf", true},         {"KORVALD.PRN", false},  {"report.pdf.prn", false},
                        {"pdf", false},         {"|cat > x.pdf", false}, {"", false},
                        {"/dev/usb/lp0", false}};
  for (const Case& c : cases) EXPECT_EQ(isPdfDestination(c.destination), c.pdf) << c.destination;
}

TEST(PaperSetting, A4OrLetterInAnyCaseLetterWhenUnset) {
  EXPECT_EQ(paperFromSetting(""), Paper::Letter);
  EXPECT_EQ(paperFromSetting("Letter"), Paper::Letter);
  EXPECT_EQ(paperFromSetting("a4"), Paper::A4);
  EXPECT_EQ(paperFromSetting("A4"), Paper::A4);
  // An unknown size gives no value instead of falling back to letter, and a trailing blank is
  // enough to make a size unknown.
  EXPECT_EQ(paperFromSetting("B5"), std::nullopt);
  EXPECT_EQ(paperFromSetting("A4 "), std::nullopt);
}

class PdfPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet = fixedLoan();
    settings.title = kTitleSetting;
  }
  void print() {
    Program program{screens, sheet, helpFile, settings};
    // Cleared first, so a message code found after the call was set by this print and not left by
    // an earlier one.
    sheet.entry.messageCode = screen::message::kNone;
    printReport(program, clock);
  }
  std::vector<std::string> filesIn(const fs::path& p) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(p)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before a test compares the
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are initialised in the order declared, and screens is built on vt, so vt has to stay
  // above it.
  screen::VirtualTerminal vt;
  screen::ScreenService screens{vt, {}};
  services::KeyedFile helpFile;
  Worksheet sheet;
  Settings settings;
  const ReportClock clock{std::string(kDate), std::string(kTime)};
  services::testing::TempDir dir;
};

TEST_F(PdfPrinter, F4WritesThePdfThereAndEachReportReplacesIt) {
  const fs::path file = dir.path() / "loan.pdf";
  settings.printer = file.string();
  print();
  // rfind with position 0 asks whether the text starts with this; the blanks that fill the message
  // line do not matter.
  EXPECT_EQ(sheet.entry.messageText.rfind("REPORT PRINTED TO " + file.string(), 0), 0u) << sheet.entry.messageText;
  const std::string first = contentsOf(file);
  EXPECT_EQ(first.substr(0, 5), "%PDF-");
  EXPECT_NE(first.find("%%EOF"), std::string::npos);
  const std::optional<ReportGeometry> geometry = reportGeometry(Paper::Letter);
  ASSERT_TRUE(geometry.has_value());
  EXPECT_EQ(pdfTextPages(file, geometry->pitch).size(), 12u)
      << "360 periods: the summary, 9 report pages, the chart page and the loan year by year";
  // 150,000.00 at 7.125 % for 360 months pays 1,010.58 a month (a spreadsheet's PMT): 12,126.96 a year
  const std::string years = pdfPageText(file, 12);
  EXPECT_NE(years.find("THE LOAN YEAR BY YEAR"), std::string::npos) << years;
  EXPECT_NE(years.find("LOAN YEARS OF 12 PAYMENTS"), std::string::npos) << years;
  EXPECT_NE(years.find("12,126.96"), std::string::npos) << years;

  sheet = equalLoan();
  print();
  EXPECT_EQ(sheet.entry.messageText.rfind("REPORT PRINTED TO " + file.string(), 0), 0u) << sheet.entry.messageText;
  EXPECT_NE(contentsOf(file), first) << "the second report replaced the first";
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"loan.pdf"}) << "no scratch file left";
  EXPECT_TRUE(sheet.entry.cursorMark(screens::kva001::kDescription1));
}

TEST_F(PdfPrinter, ACommandNamingAPdfStillGetsThePrinterBytes) {
  const fs::path file = dir.path() / "piped.pdf";
  // The leading bar hands the text to a shell, and the quotes keep the path one word there. The
  // file named .pdf is made by cat, so it must hold the printer bytes.
  settings.printer = "|cat > '" + file.string() + "'";
  print();
  EXPECT_EQ(contentsOf(file), reportBytes(sheet, settings, clock.date, clock.time));
}

TEST_F(PdfPrinter, APdfReplacedKeepsItsLinkAndItsMode) {
  // the same replace as a loan-file save: a link stays a link, a private file stays private
  const fs::path target = dir.path() / "private.pdf";
  writeFile(target, "old");
  // Set explicitly because the mode a new file gets depends on the process's umask.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = dir.path() / "loan.pdf";
  fs::create_symlink(target.filename(), link);
  settings.printer = link.string();
  print();
  EXPECT_TRUE(fs::is_symlink(link));
  // Read through the target's own name: the PDF has to land in the linked file, not in a new file
  // in the link's place.
  EXPECT_EQ(contentsOf(target).substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PdfPrinter, AFailedWriteSaysWhereAndLeavesNothingHalfWritten) {
  // a directory of that name cannot be replaced: the scratch file is written, the rename fails
  const fs::path taken = dir.path() / "taken.pdf";
  fs::create_directory(taken);
  writeFile(taken / "inside", "kept");
  const std::pair<std::string, std::string> cases[] = {{"/nonexistent-kv-dir/loan.pdf", "NO SUCH FOLDER"},
                                                       {taken.string(), "IT IS A FOLDER"}};
  for (const auto& [destination, reason] : cases) {
    settings.printer = destination;
    print();
    EXPECT_EQ(sheet.entry.messageCode, screen::message::kText) << destination;
    std::string message = "REPORT COULD NOT BE PRINTED TO " + destination + ": " + reason;
    message.resize(80, ' ');
    EXPECT_EQ(sheet.entry.messageText, message);
  }
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"taken.pdf"}) << "no scratch file left";
  EXPECT_EQ(contentsOf(taken / "inside"), "kept");

  // a FIFO, named or through a link, is never replaced by the PDF
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  // The name ends in .pdf, so this takes the PDF route, and the link leads to the FIFO.
  fs::create_symlink("pipe", dir.path() / "piped.pdf");
  settings.printer = (dir.path() / "piped.pdf").string();
  print();
  // Built with printMessage because the scratch directory's length varies and a long destination
  // is shortened to fit the line.
  std::string unread = printMessage(settings.printer, PrintOutcome{false, "NO ONE READS IT"});
  unread.resize(80, ' ');
  EXPECT_EQ(sheet.entry.messageText, unread);
  EXPECT_EQ(fs::status(dir.path() / "pipe").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "piped.pdf"));
}

}  // namespace
}  // namespace kv::worksheet
