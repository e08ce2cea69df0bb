// The viewer's chart page (F8) in both kinds of glyphs, and the rate column of adjustable and step schedules.
#include "compute_fixture.hpp"
#include "screens/kva001d.hpp"
#include "screens/kva001p.hpp"
#include "viewer_chart.hpp"

#include "screen/golden_screen.hpp"
#include "services/temp_dir.hpp"

#include <fstream>

namespace kv::worksheet::testing {
namespace {

constexpr std::int64_t kAmount = 10000000;
constexpr std::int64_t kRate = 10500;

class ViewerChartTest : public ComputeFixture {
 protected:
  // a printer of its own: the fixture's shared one is written by tests running beside this one
  ViewerChartTest() { program.settings.printer = (dir.path() / "printer.prn").string(); }
  const services::testing::TempDir dir;
  /// Every cell of rows 1 to 23 is ASCII.
  bool plainOnly() const {
    for (int r = 1; r <= kChartRows; ++r) {
      for (unsigned char ch : row(r)) {
        if (ch >= 0x80) return false;
      }
    }
    return true;
  }
  void addExtras() {
    namespace p = screens::kva001p;
    sheet.extraPayments.setUnits(p::amountField(1), 20000);
    sheet.extraPayments.setUnits(p::firstField(1), 13);
    sheet.extraPayments.setUnits(p::everyField(1), 1);
    sheet.extraPayments.setUnits(p::amountField(2), 1000000);
    sheet.extraPayments.setUnits(p::firstField(2), 60);
    sheet.extraPayments.setUnits(p::lastField(2), 60);  // once: a blank LAST runs to the payoff
  }
};

// 100,000.00 at 10.5 % for 360 months: the balance falls from the loan amount to zero at year 30, and the
// tallest bar is a year's payments, 12 x 914.74.
TEST_F(ViewerChartTest, TheChartPageOfAFixedLoanInBothKindsOfGlyphs) {
  for (const screen::Glyphs glyphs : {screen::Glyphs::Unicode, screen::Glyphs::Plain}) {
    const bool plain = glyphs == screen::Glyphs::Plain;
    vt.setGlyphs(glyphs);
    enterLoan("360", kRate, kAmount);
    EXPECT_FALSE(computeAndView("<F8>"));
    EXPECT_TRUE(screen::matchesGoldenScreen(vt, plain ? "KVA001V-plain" : "KVA001V"));
    EXPECT_EQ(plainOnly(), plain);
    EXPECT_EQ(vt.textAt(3, 1, 11), plain ? "  100,000 +" : "  100,000 ┤");
    EXPECT_NE(row(14).find("10,976"), std::string::npos) << "12 payments of 914.74, whole units";
    EXPECT_EQ(row(1).substr(1, 22), "FIRST LINE OF THE LOAN");
    EXPECT_EQ(row(24).substr(0, 26), " KOR/VALD CHART:  F4=PRINT");
  }
}

// From a schedule page and back to the same page; from the header and back to it; F4 on the chart prints.
TEST_F(ViewerChartTest, F8OpensItFromEveryScreenAndAnyKeyGoesBack) {
  enterLoan("360", kRate, kAmount);
  EXPECT_FALSE(computeAndView("<PageDown><PageDown><F8>x"));
  EXPECT_EQ(row(4).substr(0, 8), "    22. ") << "back on the page F8 was pressed on";
  EXPECT_FALSE(view("<F8><End>"));
  EXPECT_EQ(row(1), "                                K O R / V A L D") << "End closes the chart only";
  EXPECT_TRUE(view("<F8><F4><Enter>"));
  EXPECT_TRUE(std::filesystem::exists(program.settings.printer)) << "F4 on the chart prints the report";
  EXPECT_EQ(sheet.viewer.lastShownPeriod, 0);
}

TEST_F(ViewerChartTest, WithExtrasTheBalanceWithoutThemIsDrawnBesideIt) {
  enterLoan("360", kRate, kAmount);
  addExtras();
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  for (const screen::Glyphs glyphs : {screen::Glyphs::Unicode, screen::Glyphs::Plain}) {
    vt.setGlyphs(glyphs);
    EXPECT_FALSE(view("<F8>"));
    const bool plain = glyphs == screen::Glyphs::Plain;
    EXPECT_EQ(vt.textAt(2, 51, 29), plain ? "* WITH THE EXTRAS   . WITHOUT" : "⣿ WITH THE EXTRAS   · WITHOUT");
    EXPECT_NE(row(13).find("EXTRA PRINCIPAL"), std::string::npos);
    // paid off in period 163, year 14: no bar after it, while the loan without them runs to year 30
    const std::string bars = vt.textAt(21, 12, 68);
    EXPECT_NE(bars.substr(0, 28 * (plain ? 1 : 3)).find(plain ? "#" : "█"), std::string::npos);
    EXPECT_EQ(vt.textAt(21, 12 + 28, 40), std::string(40, ' '));
    EXPECT_NE(vt.textAt(11, 12 + 56, 4).find(plain ? "." : "·"), std::string::npos) << "the loan without extras";
  }
}

// The picture itself: a loan whose balance rises first (negative amortization) scales to its highest balance.
TEST(ViewerChartPicture, TheScaleTopIsTheHighestBalanceAndEveryYearHasABar) {
  ChartSeries s;
  s.loanAmount = 1000000;
  s.periodsPerYear = 12;
  for (int n = 1; n <= 36; ++n) s.balances.push_back(n <= 12 ? 1000000 + 1000 * n : 1012000 - 84333 * (n - 12));
  s.balances.back() = 0;
  for (int y = 1; y <= 3; ++y) s.years.push_back(YearSums{y, y == 1 ? -12000 : 500000, 60000, 0, 0});
  const ChartPicture p = chartPicture(s, screen::Glyphs::Plain);
  const auto text = [&](int r, int c, int n) {
    std::string out;
    for (int k = 0; k < n; ++k)
      out += static_cast<char>(p[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1 + k)].ch);
    return out;
  };
  EXPECT_EQ(text(3, 1, 11), "   10,120 +");
  EXPECT_EQ(text(14, 1, 11), "    5,600 +") << "the tallest bar: 5,000 principal and 600 interest";
  // three years of 22 columns each; the first year's negative principal draws no principal at all
  EXPECT_EQ(text(21, 12, 21), std::string(21, ':'));
  EXPECT_EQ(text(21, 34, 21), std::string(21, '#'));
  EXPECT_EQ(text(23, 75, 3), "  3");
  EXPECT_EQ(text(11, 77, 1), "*") << "the balance reaches zero at the end of year 3";
}

// ---- the rate in force on the schedule pages ----------------------------------------------------------

TEST_F(ViewerChartTest, StepAndAdjustablePagesShowTheRateInForce) {
  enterLoan("360", 10000, kAmount, 0, {box::kStepRate});
  enterSteps({{8000, 12, 360, 'O'}, {9000, 12, 360, 'R'}, {10000, 336, 360, 'R'}});
  EXPECT_FALSE(computeAndView("<PageDown>"));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001I-rated"));
  EXPECT_EQ(row(1).substr(76), "RATE");
  EXPECT_EQ(row(14).substr(74), " 8.000") << "period 12";
  EXPECT_EQ(row(15).substr(74), " 9.000") << "period 13: interest 743.74 on 99,164.70 at 9 %";
  EXPECT_EQ(row(15).substr(26, 13), "      743.74 ");

  enterLoan("360", 7000, kAmount, 0, {box::kAdjustable});
  enterAdjustableTerms();
  sheet.dates.setField(screens::kva001d::kLoanDate, "010127");
  sheet.dates.setField(screens::kva001d::kFirstPaymentDate, "020127");
  EXPECT_FALSE(computeAndView("<PageDown>"));
  EXPECT_EQ(row(1), "           PRINCIPAL      INTEREST       PAYMENT       BALANCE   RATE  DUE DATE");
  EXPECT_EQ(row(3).substr(63, 6), " 7.000");
  EXPECT_EQ(row(3).substr(71), "02/01/27");
}

TEST_F(ViewerChartTest, AStepLoanWithExtrasKeepsTheExtraColumn) {
  enterLoan("360", kRate, kAmount, 0, {box::kStepRate});
  enterSteps({{8000, 12, 360, 'O'}, {9000, 348, 360, 'R'}});
  addExtras();
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  EXPECT_FALSE(view("<PageDown>"));
  EXPECT_EQ(row(1), "          PRINCIPAL      INTEREST       PAYMENT         EXTRA        BALANCE")
      << "the EXTRA column leaves no room for the rate";
}

}  // namespace
}  // namespace kv::worksheet::testing
