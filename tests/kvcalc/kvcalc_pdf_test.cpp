// kvcalc's PDF and chart files: what they hold, the paper setting, and what a refusal or a failure leaves behind.
#include "kvcalc_runner.hpp"

#include "report_pdf.hpp"
#include "worksheet/pdf_tools.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace kv::kvcalc::testing {
namespace {

namespace fs = std::filesystem;

// The description is part of the loan because the chart page is recognised by it.
const std::vector<std::string> kLoan{"--amount", "100000", "--rate",        "10.5",
                                     "--term",   "360",    "--description", "Fixed loan"};

std::vector<std::string> with(std::initializer_list<std::string> more) {
  std::vector<std::string> args = kLoan;
  args.insert(args.end(), more);
  return args;
}

/// An environment variable set for one scope (the tool run as a child inherits it).
class ScopedEnv {
 public:
  // The change is made in the test process itself, and runKvcalc's child inherits it through fork.
  // setenv copies the value, so a temporary string will do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
  // The variable ends up unset whatever it held before, so scopes for the same name must not be
  // nested.
  ~ScopedEnv() { ::unsetenv(name_); }
  // A copy would unset the variable when it died, while the first object still counts on it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
};

// Directory iteration has no fixed order, so the names are sorted to let tests compare the whole
// list.
std::vector<std::string> filesIn(const fs::path& p) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(p)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KvcalcPdf, TheReportWithItsChartPageToAFileOrAPipe) {
  const services::testing::TempDir dir;
  const fs::path file = dir.path() / "loan.pdf";
  const ToolRun run = runKvcalc(
      with({"--format", "pdf", "--output", file.string(), "--report-date", "03/15/90", "--report-time", "14:05:09"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "") << "the PDF goes to its file only";
  // The full listing also proves that no temporary file is left beside the PDF.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"loan.pdf"});
  const auto geometry = worksheet::reportGeometry(worksheet::Paper::Letter);
  ASSERT_TRUE(geometry.has_value());
  const auto pages = worksheet::testing::pdfTextPages(file, geometry->pitch);
  // The count is 1 + 1 + 1 + 8 + 1 = 12, so a change in the rows per schedule page or a new page
  // shows up here first.
  ASSERT_EQ(pages.size(), 12u) << "the summary, page 1, the chart page, 8 schedule pages and the years";
  // The date is looked for on the second line of the first page; at() throws if that page has
  // fewer lines.
  const std::string first = pages[0].at(1);
  EXPECT_NE(first.find("DATE 03/15/90"), std::string::npos) << first;
  // pdfPageText counts pages from 1 while the vector above counts from 0, so page 3 here is
  // pages[2].
  EXPECT_NE(worksheet::testing::pdfPageText(file, 3).find("Fixed loan"), std::string::npos) << "the chart page's title";

  const ToolRun piped = runKvcalc(with({"--format", "pdf"}));  // standard output is a file here, not a terminal
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.substr(0, 5), "%PDF-");
}

// The borrower's summary is the first page; the report's pages hold what --format report prints, the premium's
// line included; a step loan's chart names the first payment beside the headline one.
TEST(KvcalcPdf, TheSummaryPageThenTheReportsOwnTextAndTheFirstPaymentOnTheChart) {
  const services::testing::TempDir dir;
  const fs::path file = dir.path() / "dated.pdf";
  // The steps run 12 + 12 + 336 = 360 periods at 8, 9 and 10 percent, which fills the term. Date
  // and time are fixed so that the PDF and the report, made by separate runs, carry the same
  // heading.
  const std::vector<std::string> loan{"--amount",
                                      "100000",
                                      "--rate",
                                      "10",
                                      "--term",
                                      "360",
                                      "--type",
                                      "step",
                                      "--step",
                                      "8:12:360:O",
                                      "--step",
                                      "9:12:360:R",
                                      "--step",
                                      "10:336:360:R",
                                      "--prepaid-finance-charge",
                                      "2000",
                                      "--loan-date",
                                      "010127",
                                      "--first-payment",
                                      "031527",
                                      "--description",
                                      "STEP LOAN",
                                      "--report-date",
                                      "01/02/27",
                                      "--report-time",
                                      "09:30:00"};
  std::vector<std::string> pdfArgs = loan;
  pdfArgs.insert(pdfArgs.end(), {"--format", "pdf", "--output", file.string()});
  ASSERT_EQ(runKvcalc(pdfArgs).status, 0);
  std::vector<std::string> reportArgs = loan;
  reportArgs.insert(reportArgs.end(), {"--format", "report"});
  const ToolRun report = runKvcalc(reportArgs);
  ASSERT_EQ(report.status, 0) << report.err;

  const auto geometry = worksheet::reportGeometry(worksheet::Paper::Letter);
  ASSERT_TRUE(geometry.has_value());
  const auto pages = worksheet::testing::pdfTextPages(file, geometry->pitch);
  ASSERT_FALSE(pages.empty());
  std::string summary;
  for (const std::string& line : pages[0]) summary += line + "\n";
  // The figures follow from the loan: 100,000 less the prepaid 2,000 is 98,000.00 financed, the
  // second step starts 12 months after 03/15/2027, and the 360th payment falls 359 months after
  // the first, on 02/15/2057.
  for (const char* text :
       {"SUMMARY OF THE LOAN", "STEP LOAN", "AMOUNT FINANCED           98,000.00",
        "12 payments of       733.76  monthly from 03/15/2027", "12 payments of       797.90  monthly from 03/15/2028",
        "PAYOFF DATE              02/15/2057"}) {
    EXPECT_NE(summary.find(text), std::string::npos) << text << " on the summary page:\n" << summary;
  }
  const auto printed = worksheet::reportPages(report.out);
  // This must be an assertion that stops the test, because the loop below indexes pages by the
  // printed report's count.
  ASSERT_EQ(pages.size(), printed.size() + 3) << "the summary, the report, its chart page and the years";
  // The PDF puts the summary before report page 1 and the chart after it. Printed page 0 is
  // therefore at index 1, and printed page 1 at index 3, past the chart at index 2; the years come
  // last and are not compared.
  for (std::size_t p = 0; p < printed.size(); ++p) {
    EXPECT_EQ(worksheet::testing::withoutMargin(pages[p == 0 ? 1 : p + 2]), worksheet::testing::onPaper(printed[p]))
        << "report page " << p + 1;
  }
  const std::string chart = worksheet::testing::pdfPageText(file, 3);
  // 877.57 is the payment at the headline 10 percent, 733.76 the one the first step at 8 percent
  // asks for.
  EXPECT_NE(chart.find("PAYMENT $877.57, FIRST PAYMENT $733.76"), std::string::npos) << chart;
}

TEST(KvcalcPdf, TheChartPageAloneAsSvgOrPngOnThePaperSet) {
  const services::testing::TempDir dir;
  const ToolRun svg = runKvcalc(with({"--chart", (dir.path() / "chart.svg").string()}));
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_EQ(svg.out, "");
  const std::string letter = slurp(dir.path() / "chart.svg");
  EXPECT_NE(letter.find("<svg"), std::string::npos);
  // Letter is 8.5 by 11 inches, at 72 points to the inch 612 by 792. The run sets no paper, so the
  // test counts on KORVALD_PAPER being absent from its own environment.
  EXPECT_NE(letter.find("width=\"612pt\" height=\"792pt\""), std::string::npos) << letter.substr(0, 300);
  {
    // The block ends the setting before the PNG run below. A4 is 210 by 297 mm, and 210 / 25.4 *
    // 72 gives 595.276 points.
    const ScopedEnv a4("KORVALD_PAPER", "a4");
    // The same file is written again, so finding the A4 size also shows that an existing chart is
    // replaced.
    ASSERT_EQ(runKvcalc(with({"--chart", (dir.path() / "chart.svg").string()})).status, 0);
    EXPECT_NE(slurp(dir.path() / "chart.svg").find("width=\"595.276pt\" height=\"841.89pt\""), std::string::npos);
  }
  const ToolRun png = runKvcalc(with({"--chart", (dir.path() / "chart.PNG").string()}));
  ASSERT_EQ(png.status, 0) << png.err;
  // These are the eight signature bytes every PNG file starts with; the name's upper-case ending
  // is accepted.
  EXPECT_EQ(slurp(dir.path() / "chart.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(KvcalcPdf, RefusalsAreOneLineAndStatusTwo) {
  const services::testing::TempDir dir;
  const std::string pdf = (dir.path() / "x.pdf").string();
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // A bare .svg is refused although it ends that way, because nothing stands before the ending.
  // The batch cases give no loan options and still get the message about the option that does not
  // fit.
  const Case cases[] = {
      {with({"--output", pdf + ".doc"}),
       "--output: '" + pdf + ".doc' does not end in .pdf, .csv, .json, .txt or .prn; give --format for it"},
      {with({"--chart", "chart.txt"}), "--chart: 'chart.txt' must end in .svg or .png"},
      {with({"--chart", ".svg"}), "--chart: '.svg' must end in .svg or .png"},
      {with({"--chart", "c.svg", "--format", "table"}), "--chart: not with --format"},
      {{"--batch", "-", "--output", pdf}, "--output: not with --batch"},
      {{"--batch", "-", "--chart", "c.png"}, "--chart: not with --batch"},
  };
  for (const Case& c : cases) {
    const ToolRun run = runKvcalc(c.args);
    EXPECT_EQ(run.status, 2) << c.line;
    // Comparing the whole of standard error, line end included, keeps a second line or a usage
    // text from slipping in.
    EXPECT_EQ(run.err, "kvcalc: " + c.line + "\n");
  }
  // Set only after the loop, so the cases above run without a bad paper setting.
  const ScopedEnv paper("KORVALD_PAPER", "B5");
  const ToolRun run = runKvcalc(with({"--format", "pdf", "--output", pdf}));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kvcalc: KORVALD_PAPER: 'B5' is neither A4 nor letter\n");
  // The PDF path was valid in itself, so an empty folder means the paper was refused before a file
  // was made.
  EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(KvcalcPdf, AFailureSaysWhyAndLeavesTheEarlierFileAsItWas) {
  const services::testing::TempDir dir;
  const ToolRun nowhere = runKvcalc(with({"--format", "pdf", "--output", "/nonexistent-kv-dir/x.pdf"}));
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err,
            "kvcalc: --output: /nonexistent-kv-dir/x.pdf could not be written (No such file or directory)\n");
  // a FIFO is never replaced by the PDF
  const fs::path fifo = dir.path() / "pipe.pdf";
  // Nothing reads from this FIFO. A plain open for writing would wait for a reader and hang the
  // test in waitpid, so the tool has to look at the file's type first.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const ToolRun toFifo = runKvcalc(with({"--format", "pdf", "--output", fifo.string()}));
  EXPECT_EQ(toFifo.status, 1);
  EXPECT_EQ(toFifo.err, "kvcalc: --output: " + fifo.string() + " is a FIFO, not a regular file\n");
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  // Removed so that the listing at the end holds only the two files made below.
  fs::remove(fifo);

  // fontconfig with no font directories finds no font at all
  const fs::path conf = dir.path() / "fonts.conf";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // tool starts.
  std::ofstream(conf)
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n";
  const fs::path earlier = dir.path() / "loan.pdf";
  std::ofstream(earlier) << "the earlier report";
  const ScopedEnv noFonts("FONTCONFIG_FILE", conf.string());
  // --output aims at a file that exists and --chart at one that does not, so the checks after the
  // loop cover both an overwrite and a new file.
  for (const std::string& to : {std::string("--output"), std::string("--chart")}) {
    const fs::path target = to == "--output" ? earlier : dir.path() / "chart.png";
    const ToolRun run = to == "--output" ? runKvcalc(with({"--format", "pdf", "--output", target.string()}))
                                         : runKvcalc(with({"--chart", target.string()}));
    EXPECT_EQ(run.status, 1) << to;
    EXPECT_EQ(run.err, "kvcalc: the font DejaVu Sans Mono was not found through fontconfig (fonts-dejavu-core)\n")
        << to;
  }
  EXPECT_EQ(slurp(earlier), "the earlier report");
  // chart.png is missing from the list on purpose: the failed chart run may leave neither the
  // chart nor a partial file.
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"fonts.conf", "loan.pdf"}));
}

}  // namespace
}  // namespace kv::kvcalc::testing
