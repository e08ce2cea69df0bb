// Whole reports byte for byte, and the page structure every report keeps.
#include "final_period.hpp"
#include "report.hpp"

#include "report_golden.hpp"
#include "report_loans.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace kv::worksheet {
namespace {

using namespace testing;

// Prints four sample loans with a fixed title, date and time, so a run's bytes depend on the loan
// and the report code. One test compares those bytes with a stored file named after the case's id;
// the other reads them back into pages and checks headings, page numbers and period numbers. The
// expected page count comes from the engine's final period, not from the report itself, so a
// schedule that stops early is caught.
struct GoldenCase {
  const char* id;
  std::function<Worksheet()> loan;
};

class ReportGolden : public ::testing::TestWithParam<GoldenCase> {
 protected:
  static Settings settings() {
    Settings s;
    s.title = kTitleSetting;
    return s;
  }
  static int finalPeriod(const Worksheet& sheet) { return engine::finalPeriod(ConstBytes(sheet.request)); }
};

TEST_P(ReportGolden, MatchesItsGoldenBytes) {
  const Worksheet sheet = GetParam().loan();
  EXPECT_TRUE(
      matchesGoldenReport(reportBytes(sheet, settings(), std::string(kDate), std::string(kTime)), GetParam().id));
}

TEST_P(ReportGolden, PagesOfFiftyPeriodsUnderTheirHeadings) {
  const Worksheet sheet = GetParam().loan();
  const std::string bytes = reportBytes(sheet, settings(), std::string(kDate), std::string(kTime));
  const ReadReport report = readReport(bytes);
  ASSERT_EQ(report.fault, "");
  const int last = finalPeriod(sheet);
  // Page 1 holds the loan data and a further page opens for each started fifty periods: 360
  // periods give 1 + 409 / 50 = 9 pages.
  const auto expectedPages = static_cast<std::size_t>(1 + (last + 49) / 50);
  ASSERT_EQ(report.pages.size(), expectedPages) << "final period " << last;

  EXPECT_TRUE(periodsOn(report.pages[0]).empty()) << "page 1 holds the loan data only";
  // The count runs on across pages, so a period skipped, repeated or restarted at a page break
  // fails.
  int next = 1;
  for (std::size_t p = 1; p < report.pages.size(); ++p) {
    const auto& page = report.pages[p];
    // Stops the test before the fixed indexes 0 to 6 below could run past a short page.
    ASSERT_GE(page.size(), 7u);
    EXPECT_EQ(page[0].substr(0, 8), "KOR/VALD");
    EXPECT_EQ(page[0].substr(20, 40), kTitleSetting);
    EXPECT_EQ(page[0].substr(67, 13), "TIME 09:05:03");
    EXPECT_EQ(page[1].substr(0, 13), "DATE 07/04/95");
    std::string number = std::to_string(p + 1);
    number.insert(0, 3 - number.size(), ' ');
    EXPECT_EQ(page[1].substr(67), "PAGE    " + number + "  ") << "page " << p + 1;
    EXPECT_EQ(page[2], kDoubleBlank);
    EXPECT_EQ(page[3], std::string(30, ' ') + "AMORTIZATION SCHEDULE" + std::string(29, ' '));
    EXPECT_EQ(page[4], std::string(80, ' '));
    EXPECT_EQ(page[5].substr(14, 9), "PRINCIPAL");
    EXPECT_EQ(page[6], std::string(80, ' '));
    const std::vector<int> periods = periodsOn(page);
    const bool lastPage = p + 1 == report.pages.size();
    // For 360 periods the ninth page starts at 351 and must hold 360 - 351 + 1 = 10 lines.
    EXPECT_EQ(periods.size(), lastPage ? static_cast<std::size_t>(last - next + 1) : 50u) << "page " << p + 1;
    for (int period : periods) EXPECT_EQ(period, next++) << "page " << p + 1;
    if (lastPage) {
      ASSERT_GE(page.size(), 2u);
      EXPECT_EQ(page[page.size() - 2], kDoubleBlank) << "the totals follow a double blank";
      EXPECT_EQ(page.back().substr(0, 10), std::string(10, ' '));
      EXPECT_NE(page.back().substr(10, 14), std::string(14, ' ')) << "total principal";
    }
  }
  EXPECT_EQ(next, last + 1);
}

INSTANTIATE_TEST_SUITE_P(Loans, ReportGolden,
                         ::testing::Values(GoldenCase{"fixed360", fixedLoan}, GoldenCase{"step", stepLoan},
                                           GoldenCase{"adjustable", adjustableLoan}, GoldenCase{"equal", equalLoan}),
                         [](const auto& i) { return std::string(i.param.id); });

}  // namespace
}  // namespace kv::worksheet
