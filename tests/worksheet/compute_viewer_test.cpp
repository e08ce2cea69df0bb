/*
 * Drives the schedule viewer with typed keys and checks the text left on the virtual terminal.
 * Most tests compute a loan with the real engine first; the others write a schedule straight into
 * sheet.request to reach signs and widths an ordinary loan does not give. A view call returns
 * false when the keys run out while the viewer still waits, which leaves the screen standing for
 * inspection, and true when a key made the viewer leave. Each new view starts again from the
 * loan's header, so its keys must lead the whole way to the page wanted, while the request and the
 * worksheet keep their contents between views.
 */
#include "compute_fixture.hpp"
#include "screens/kva001d.hpp"

#include "screen/golden_screen.hpp"
#include "screen/mask.hpp"
#include "screen/messages.hpp"

#include <ostream>

namespace kv::worksheet::testing {
namespace {

// In cents: 100,000.00. The rate below is in thousandths of a percent: 10.500 %.
constexpr std::int64_t kAmount = 10000000;
constexpr std::int64_t kRate = 10500;
constexpr std::string_view kForward = "USE PAGE-DOWN KEY TO MOVE FORWARD";
constexpr std::string_view kPaging = "USE PAGE UP/PAGE DOWN TO MOVE";

std::string repeated(std::string_view keys, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += keys;
  return s;
}

class ViewerTest : public ComputeFixture {
 protected:
  // row() drops trailing blanks, so a line without a message compares equal to an empty string.
  std::string messageLine() const { return row(screen::kMessageRow); }
  bool headerShown() const { return row(1) == "                                K O R / V A L D"; }
  // period number and point of line j of the page shown
  std::string periodOnLine(int j) const { return vt.textAt(2 + j, 4, 4); }

  /// A schedule made by hand: `balances` gives the balance of periods 1, 2, ...; the other
  /// amounts are the period number with the sign of `sign`.
  void handMadeSchedule(std::initializer_list<std::int64_t> balances, std::int64_t sign = 1) {
    // Fills the worksheet only; the request gets nothing but the rows written below, and rows
    // beyond the given balances keep what they held before.
    enterLoan("360", kRate, kAmount);
    std::size_t n = 1;
    const Bytes r(sheet.request);
    for (std::int64_t b : balances) {
      // With sign -1, period 2 gets principal -2.00, interest -.20 and payment -2.20. The balance
      // keeps the sign it was given, because it decides where the schedule ends.
      const auto v = static_cast<std::int64_t>(n) * sign;
      write(r, rq::schedule.at(n, rq::schedule_row::principal), rq::Money::fromUnits(v * 100));
      write(r, rq::schedule.at(n, rq::schedule_row::interest), rq::Money::fromUnits(v * 10));
      write(r, rq::schedule.at(n, rq::schedule_row::payment), rq::Money::fromUnits(v * 110));
      write(r, rq::schedule.at(n, rq::schedule_row::balance), rq::Money::fromUnits(b));
      ++n;
    }
  }
};

// ---- a fixed-rate loan of 360 periods ----------------------------------------------------

TEST_F(ViewerTest, FixedLoanHeaderWaitsForAKey) {
  enterLoan("360", kRate, kAmount);
  // With no keys the viewer paints its first screen and then finds the input closed, hence false.
  // The loan was entered with payment 0, so the 914.74 below is the computed one.
  EXPECT_FALSE(computeAndView(""));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001F"));
  EXPECT_EQ(vt.textAt(9, 26, 13), "$      914.74");
  EXPECT_EQ(vt.textAt(9, 44, 30), "Fixed Rate                    ");
}

TEST_F(ViewerTest, FirstPageHoldsPeriodsOneToTwenty) {
  enterLoan("360", kRate, kAmount);
  EXPECT_FALSE(computeAndView("<PageDown>"));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001I"));
  EXPECT_EQ(periodOnLine(1), "  1.");
  EXPECT_EQ(periodOnLine(20), " 20.");
  // The position is the last period of the page shown, not the first.
  EXPECT_EQ(sheet.viewer.lastShownPeriod, 20);
}

// One run of keys from the header, and the screen, position and message it must end with. An empty
// message means the message line must be blank.
struct PagingCase {
  std::string_view id;
  std::string keys;
  std::string_view firstLine;  // period and point on line 1; empty for the header
  int lastShown;
  std::string_view message = {};
};

// Lets a failing case print its id and keys instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const PagingCase& c) { return os << c.id << " [" << c.keys << "]"; }

const PagingCase kPagingCases[] = {
    {"header", "", "", 0},
    {"page2", "<PageDown><PageDown>", " 21.", 40},
    {"page18IsTheLast", repeated("<PageDown>", 18), "341.", 360},
    {"pageDownOnTheLastStays", repeated("<PageDown>", 20), "341.", 360},
    {"pageUpOnPage3ShowsPage2", repeated("<PageDown>", 3) + "<PageUp>", " 21.", 40},
    {"pageUpOnPage1ShowsTheHeader", "<PageDown><PageUp>", "", -20},
    {"pageDownFromTheHeaderAgainShowsPage1", "<PageDown><PageUp><PageDown>", "  1.", 20},
    {"pageUpOnTheHeaderShowsItAgain", "<PageUp>", "", 0},
    {"enterOnAPage", "<PageDown><Enter>", "  1.", 20, kForward},
    {"otherKeyOnAPage", "<PageDown><F2>", "  1.", 20, kPaging},
    {"enterOnTheHeader", "<Enter>", "", 0, kForward},
    {"otherKeyOnTheHeader", "<F2>", "", 0, screen::text::kUnsupportedKey},
    {"messageLastsOneDisplay", "<PageDown><Enter><PageDown>", " 21.", 40},
    // the pager's keys: Home, Ctrl-End (Esc L), a period and Enter, from a page and from the header
    {"homeOnAPage", repeated("<PageDown>", 5) + "<Home>", "  1.", 20},
    {"escHOnAPage", repeated("<PageDown>", 5) + "<Esc>h", "  1.", 20},
    {"homeOnTheHeader", "<Home>", "  1.", 20},
    {"ctrlEndOnAPage", "<PageDown><CtrlEnd>", "341.", 360},
    {"escLOnTheHeader", "<Esc>L", "341.", 360},
    {"pageUpFromTheLast", "<CtrlEnd><PageUp>", "321.", 340},
    {"periodOnItsPage", "<PageDown>137<Enter>", "121.", 140},
    {"periodFirstOfAPage", "<PageDown>21<Enter>", " 21.", 40},
    {"finalPeriod", "<PageDown>360<Enter>", "341.", 360},
    {"periodPastTheFinal", "<PageDown><PageDown>361<Enter>", " 21.", 40, "PERIOD 361 IS PAST THE FINAL PERIOD 360"},
    {"periodTypedThenPageDown", "<PageDown>300<PageDown><Enter>", " 21.", 40, kForward},
    // "7x" is no period: refused whole, the page stays
    {"lettersAreNotAPeriod", "<PageDown><PageDown>7x<Enter>", " 21.", 40, "*** At Most 3 Digits, No Decimal Point ***"},
};

class ViewerPaging : public ViewerTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ViewerPaging, KeysMoveThroughThePages) {
  const PagingCase& c = GetParam();
  enterLoan("360", kRate, kAmount);
  EXPECT_FALSE(computeAndView(c.keys));
  // An empty first line stands for the header, which has no period lines to compare.
  if (c.firstLine.empty()) {
    EXPECT_TRUE(headerShown());
  } else {
    EXPECT_EQ(periodOnLine(1), c.firstLine);
  }
  EXPECT_EQ(sheet.viewer.lastShownPeriod, c.lastShown);
  EXPECT_EQ(messageLine(), c.message);
}

// The ids become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ViewerPaging, ::testing::ValuesIn(kPagingCases),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_F(ViewerTest, F9TurnsThePageIntoTheLoansYearsAndBack) {
  // 100,000.00 at 10.5 % over 360 months: 914.74 a month, 10,976.88 a year; 30 years on two pages
  enterLoan("360", kRate, kAmount);
  // Lines start on row 3, so years 1 to 20 fill rows 3 to 22.
  EXPECT_FALSE(computeAndView("<PageDown><PageDown><F9>"));
  EXPECT_EQ(row(1), "YEAR    PRINCIPAL     INTEREST INSURANCE         EXTRA      PAYMENTS     BALANCE");
  EXPECT_EQ(vt.textAt(3, 1, 4), "   1");
  EXPECT_EQ(vt.textAt(3, 55, 14), "     10,976.88");
  EXPECT_EQ(vt.textAt(22, 1, 4), "  20");
  // Page down now moves by years: 21 to 30 take rows 3 to 12, the last with nothing left to pay,
  // and row 13 must be blank.
  EXPECT_FALSE(view("<PageDown><F9><PageDown>"));
  EXPECT_EQ(vt.textAt(3, 1, 4), "  21");
  EXPECT_EQ(vt.textAt(12, 1, 4), "  30");
  EXPECT_EQ(vt.textAt(12, 69, 12), "        0.00");
  EXPECT_EQ(row(13), "");
  // F9 again: the schedule page it was turned from
  EXPECT_FALSE(view("<PageDown><PageDown><F9><F9>"));
  EXPECT_EQ(periodOnLine(1), " 21.");
  EXPECT_EQ(sheet.viewer.lastShownPeriod, 40);
}

TEST_F(ViewerTest, EndLeavesFromAPageAndForgetsThePosition) {
  enterLoan("360", kRate, kAmount);
  EXPECT_TRUE(computeAndView("<PageDown><PageDown><End>"));
  // Leaving resets the position to 0; in the tests where the keys merely run out it stays at the
  // page shown.
  EXPECT_EQ(sheet.viewer.lastShownPeriod, 0);
  EXPECT_EQ(vt.keysLeft(), 0u);
}

TEST_F(ViewerTest, EndAndPrintLeaveFromEveryScreen) {
  enterLoan("360", kRate, kAmount);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  // In the last entry the x goes to the totals box and End then leaves the header beneath it.
  for (const char* keys : {"<End>", "<F4>", "<PageDown><F4>", "<F10>x<End>"}) {
    SCOPED_TRACE(keys);
    EXPECT_TRUE(view(keys));
    // Keys left over would mean that the viewer had returned before the last one was read.
    EXPECT_EQ(vt.keysLeft(), 0u);
  }
}

TEST_F(ViewerTest, ThePageAfterTheFinalPeriodIsBlank) {
  // 21 periods: the second page holds period 21 alone
  enterLoan("021", kRate, kAmount);
  EXPECT_FALSE(computeAndView("<PageDown><PageDown>"));
  ASSERT_EQ(finalPeriod(sheet), 21);
  // Period 21 is the first line of page 2, and its balance is paid down to .00.
  EXPECT_EQ(periodOnLine(1), " 21.");
  EXPECT_EQ(vt.textAt(3, 61, 13), "         .00 ");
  for (int j = 2; j <= 20; ++j) EXPECT_EQ(row(2 + j), "") << "line " << j;
  // The position counts whole pages: 40, although the schedule ends at 21.
  EXPECT_EQ(sheet.viewer.lastShownPeriod, 40);
  EXPECT_FALSE(view("<PageDown><PageDown><PageDown>"));
  EXPECT_EQ(periodOnLine(1), " 21.") << "page down on the last page stays";
}

// With extras: the EXTRA column between the payment and the balance, blank where none was paid, and the
// totals box with the loan without them.
TEST_F(ViewerTest, ALoanWithExtrasShowsThemOnItsPagesAndInItsTotals) {
  enterLoan("360", kRate, kAmount);
  namespace p = screens::kva001p;
  // 200.00 from period 13 in every period; with no last period entered it runs until the loan is
  // paid off.
  sheet.extraPayments.setUnits(p::amountField(1), 20000);
  sheet.extraPayments.setUnits(p::firstField(1), 13);
  sheet.extraPayments.setUnits(p::everyField(1), 1);
  // 10,000.00 in period 60 alone, since first and last period are the same.
  sheet.extraPayments.setUnits(p::amountField(2), 1000000);
  sheet.extraPayments.setUnits(p::firstField(2), 60);
  sheet.extraPayments.setUnits(p::lastField(2), 60);  // once
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  EXPECT_FALSE(view("<PageDown><PageDown><PageDown>"));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001Q"));
  EXPECT_EQ(row(1), "          PRINCIPAL      INTEREST       PAYMENT         EXTRA        BALANCE");
  EXPECT_EQ(row(22), "    60.      167.65        747.09        914.74     10,200.00      75,014.57");
  EXPECT_FALSE(view("<PageDown><F10>"));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001U"));
  // The 200.00 is paid 150 times, in periods 13 to 162, which makes 30,000.00; the single
  // 10,000.00 brings it to 40,000.00. Period 163 only pays off the rest.
  EXPECT_EQ(vt.textAt(13, 42, 15), "     40,000.00 ");
  EXPECT_EQ(vt.textAt(11, 53, 3), "163");
  EXPECT_EQ(vt.textAt(16, 53, 3), "360");
  // Without extras the interest is 360 x 914.74 - 100,000.00 = 229,306.40. The periods saved are
  // 360 - 163 = 197.
  EXPECT_EQ(vt.textAt(17, 42, 15), "    229,306.40 ");
  EXPECT_EQ(vt.textAt(18, 52, 4), " 197");
  EXPECT_EQ(vt.textAt(19, 42, 15), "    141,105.99 ");
  // the totals are the engine's, extras included
  const std::int64_t paid = read(ConstBytes(sheet.request), rq::totalPaid).units();
  EXPECT_EQ(vt.textAt(10, 42, 15), screen::editMask("ZZZ,ZZZ,ZZZ.99-", paid));

  // F10 again on the box: the borrower's summary, the extras in its total of payments and closing it
  EXPECT_FALSE(view("<PageDown><F10><F10>"));
  // The screen is joined into one text, so the lines are found on whatever row they stand. The
  // figures agree with the box: 229,306.40 - 141,105.99 leaves 88,200.41 interest, and the
  // premiums of 2,100.09 make it a finance charge of 90,300.50.
  std::string summary;
  for (int r = 1; r <= 25; ++r) summary += row(r) + "\n";
  // the premiums (2,100.09) are in the total of payments too
  for (const char* line : {"FINANCE CHARGE            90,300.50", "TOTAL OF PAYMENTS        190,300.50",
                           "EXTRA PAYMENTS            40,000.00  paid off in period 163",
                           "INTEREST WITHOUT THEM    229,306.40  paid off in period 360",
                           "INTEREST SAVED           141,105.99  and 197 periods"})
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
}

// A dated loan with extras: the EXTRA column and the due dates on one page, the amounts moved left.
TEST_F(ViewerTest, ADatedLoanWithExtrasShowsBothOnItsPages) {
  enterLoan("360", kRate, kAmount);
  namespace p = screens::kva001p;
  sheet.extraPayments.setUnits(p::amountField(1), 1000000);
  sheet.extraPayments.setUnits(p::firstField(1), 3);
  sheet.extraPayments.setUnits(p::lastField(1), 3);  // once
  sheet.dates.setField(screens::kva001d::kLoanDate, "010127");
  // The first payment on January 31 makes period 2 fall due in a month without that day.
  sheet.dates.setField(screens::kva001d::kFirstPaymentDate, "013127");
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  EXPECT_FALSE(view("<PageDown>"));
  EXPECT_EQ(row(1), "       PRINCIPAL     INTEREST      PAYMENT        EXTRA      BALANCE   DUE DATE");
  EXPECT_EQ(row(4).substr(0, 4), "  2.");
  EXPECT_EQ(row(4).substr(71), "02/28/27") << "a day past the month's end falls on its last day";
  // Period 3 is on row 5, and the 13 characters from column 44 are its EXTRA column. On row 6 the
  // same columns must be blank, not .00.
  EXPECT_EQ(row(5).substr(43, 13), "   10,000.00 ");
  EXPECT_EQ(row(6).substr(43, 13), "             ") << "the extra is paid once";
}

TEST_F(ViewerTest, TotalsBoxOverAPageThenThePageUnchanged) {
  enterLoan("360", kRate, kAmount);
  EXPECT_FALSE(computeAndView("<PageDown><PageDown><F10>"));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001T"));
  const std::int64_t paid = read(ConstBytes(sheet.request), rq::totalPaid).units();
  EXPECT_EQ(vt.textAt(14, 42, 15), "    100,000.00 ");
  EXPECT_EQ(vt.textAt(17, 42, 15), screen::editMask("ZZZ,ZZZ,ZZZ.99-", paid));
  // The interest in the box is the total paid less the loan amount, so it follows whatever total
  // the request holds.
  EXPECT_EQ(vt.textAt(15, 42, 15), screen::editMask("ZZZ,ZZZ,ZZZ.99-", paid - kAmount));

  // The same page is shown by a view of its own and kept as text. Comparing the whole screen with
  // it after the box is closed reveals any piece of the box left behind.
  const std::string page = [&] {
    EXPECT_FALSE(view("<PageDown><PageDown>"));
    return vt.toString();
  }();
  EXPECT_FALSE(view("<PageDown><PageDown><F10><Enter>"));
  EXPECT_EQ(vt.toString(), page);
  EXPECT_EQ(sheet.viewer.lastShownPeriod, 40);
}

TEST_F(ViewerTest, TotalsFromTheHeaderReturnToTheHeader) {
  enterLoan("360", kRate, kAmount);
  EXPECT_FALSE(computeAndView("<F10>"));
  EXPECT_EQ(vt.textAt(14, 25, 16), "Total Principal:");
  // Page up only closes the box here; row 14, where its first total stood, must be blank again.
  EXPECT_FALSE(view("<F10><PageUp>"));
  EXPECT_TRUE(headerShown());
  EXPECT_EQ(row(14), "");
}

TEST_F(ViewerTest, TotalsKeepTheirLowElevenDigitsAndTheirSign) {
  handMadeSchedule({0});
  // In cents this is 12345678901234, or 123,456,789,012.34. Its low eleven digits are 45678901234,
  // shown as 456,789,012.34; less the loan of 100,000.00 the interest shows 456,689,012.34.
  write(Bytes(sheet.request), rq::totalPaid, rq::LongMoney::fromUnits(1234567890123LL * 10 + 4));
  EXPECT_FALSE(view("<F10>"));
  EXPECT_EQ(vt.textAt(17, 42, 15), "456,789,012.34 ");
  EXPECT_EQ(vt.textAt(15, 42, 15), "456,689,012.34 ");

  // A total of 50,000.00 is below the loan amount, so the interest becomes 50,000.00 - 100,000.00
  // and must show its minus behind the figure.
  write(Bytes(sheet.request), rq::totalPaid, rq::LongMoney::fromUnits(5000000));
  EXPECT_FALSE(view("<F10>"));
  EXPECT_EQ(vt.textAt(14, 42, 15), "    100,000.00 ");
  EXPECT_EQ(vt.textAt(15, 42, 15), "     50,000.00-");
  EXPECT_EQ(vt.textAt(17, 42, 15), "     50,000.00 ");
}

TEST_F(ViewerTest, PageAmountsKeepTheirSign) {
  // the last balance is below zero: that period is the final one, its minus in the form's last column
  handMadeSchedule({50000, 10000, -300}, -1);
  EXPECT_FALSE(view("<PageDown>"));
  EXPECT_EQ(row(3), "     1.           1.00-            .10-           1.10-           500.00");
  // Period 3 has principal -3.00, interest -.30 and payment -3.30, and its balance of -3.00 ends
  // the schedule, so the next row is blank.
  EXPECT_EQ(row(5), "     3.           3.00-            .30-           3.30-             3.00-");
  EXPECT_EQ(row(6), "");
}

TEST_F(ViewerTest, GraduatedLoanWithNegativeAmortizationShowsItsMinus) {
  enterLoan("360", kRate, kAmount, 0, {box::kGpm2});
  EXPECT_FALSE(computeAndView("<PageDown>"));
  // Confirms that the engine really gave a negative principal; without it the search for minus
  // signs would test nothing.
  ASSERT_LT(read(ConstBytes(sheet.request), rq::schedule.at(1, rq::schedule_row::principal)).units(), 0)
      << "the plan's first year should add to the balance";
  // principal ends in column 23; interest, payment and balance stay positive
  for (int r = 3; r <= 22; ++r) {
    // substr counts from 0, so 22 is column 23, the principal's sign. The search on the next line
    // starts just behind it, where no other amount may carry a minus.
    EXPECT_EQ(row(r).substr(22, 1), "-") << row(r);
    EXPECT_EQ(row(r).find('-', 23), std::string::npos) << row(r);
  }
  EXPECT_FALSE(view(""));
  EXPECT_EQ(vt.textAt(9, 44, 30), "GPM Loan   (Plan 2)           ");
}

TEST_F(ViewerTest, FinalPeriodIsTheFirstBalanceNotAboveZero) {
  // Period 3 with -1 comes before the 0 of period 4, so the search must stop at 3.
  handMadeSchedule({300, 200, -1, 0});
  EXPECT_EQ(finalPeriod(sheet), 3);
  // Only row 1 is rewritten; rows 2 to 4 still hold the balances from above, and the answer must
  // be 1 all the same.
  handMadeSchedule({0});
  EXPECT_EQ(finalPeriod(sheet), 1);
  // With a balance above zero in each of the 700 rows there is no final period to find, and the
  // last row is given instead.
  for (std::size_t n = 1; n <= 700; ++n) {
    write(Bytes(sheet.request), rq::schedule.at(n, rq::schedule_row::balance), rq::Money::fromUnits(1));
  }
  EXPECT_EQ(finalPeriod(sheet), 700);
}

// ---- loans with an information screen --------------------------------------------------

TEST_F(ViewerTest, AdjustableLoanPaintsTheHeaderAndWaitsOnItsTerms) {
  enterLoan("360", kRate, kAmount, 0, {box::kAdjustable});
  enterAdjustableTerms();
  // No key is needed to get from the header to the terms: both are on the screen when the viewer
  // first waits.
  EXPECT_FALSE(computeAndView(""));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001G"));
  EXPECT_EQ(vt.textAt(9, 44, 30), "Adjustable rate               ");
}

struct InformationKey {
  std::string_view id;
  std::string_view keys;
  std::string_view message;
};

TEST_F(ViewerTest, InformationScreenKeys) {
  enterLoan("360", kRate, kAmount, 0, {box::kAdjustable});
  enterAdjustableTerms();
  // One computation serves the whole table, as each view begins again at the header.
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  const InformationKey cases[] = {
      {"enter", "<Enter>", kForward},
      {"totalsAreNotOfferedHere", "<F10>", screen::text::kUnsupportedKey},
      {"otherKey", "<F3>", screen::text::kUnsupportedKey},
      {"pageUpShowsItAgain", "<PageUp>", ""},
  };
  for (const InformationKey& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_FALSE(view(c.keys));
    EXPECT_EQ(row(12).substr(21, 11), "INDEX USED:");
    EXPECT_EQ(messageLine(), c.message);
    // An information screen holds no periods, so the position stays 0 until page 1 is shown.
    EXPECT_EQ(sheet.viewer.lastShownPeriod, 0);
  }
  EXPECT_FALSE(view("<PageDown>"));
  EXPECT_EQ(periodOnLine(1), "  1.");
  EXPECT_EQ(vt.textAt(24, 1, 80), " KOR/VALD:  PG DN=FORWARD  PG UP=BACKWARD  F4=PRINT  F10=TOTALS     END=EXIT    ")
      << "the header's key line stays under the page";
}

TEST_F(ViewerTest, PageUpOnTheFirstPageShowsTheInformationScreenAgain) {
  enterLoan("360", kRate, kAmount, 0, {box::kAdjustable});
  enterAdjustableTerms();
  // Pages 1 and 2, back to 1, then back past it: the terms must return together with the header
  // above them.
  EXPECT_FALSE(computeAndView("<PageDown><PageDown><PageUp><PageUp>"));
  EXPECT_EQ(row(12).substr(21, 11), "INDEX USED:");
  EXPECT_TRUE(row(1).find("K O R / V A L D") != std::string::npos) << "the header is painted above it";
  // From the terms reached backwards, page down must lead to page 1 again and not skip to page 2.
  EXPECT_FALSE(view("<PageDown><PageDown><PageUp><PageUp><PageDown>"));
  EXPECT_EQ(periodOnLine(1), "  1.");
}

TEST_F(ViewerTest, StepLoanShowsItsStepsAndBlankLinesAfterThem) {
  enterLoan("360", 9000, kAmount, 0, {box::kStepRate});
  enterSteps(
      {{7000, 12, 360, 'O'}, {8000, 12, 348, 'R'}, {8500, 12, 336, 'O'}, {8750, 12, 324, 'R'}, {9000, 312, 312, 'O'}});
  EXPECT_FALSE(computeAndView(""));
  // Step k stands on row 10 + k, so the fifth is on row 15; basis O is spelled out as ORIGINAL.
  EXPECT_EQ(row(15), "         5 Step Rate:  9.000    Term: 312    Amort Basis: 312    ORIGINAL");

  // Two steps fewer than before: rows 14 and 15 must not keep steps 4 and 5 of the previous view.
  enterSteps({{7000, 12, 360, 'O'}, {8000, 12, 348, 'R'}, {9000, 336, 336, 'O'}});
  EXPECT_FALSE(computeAndView(""));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001H"));
  for (int k = 4; k <= 12; ++k) EXPECT_EQ(row(10 + k), "") << "line " << k;
}

TEST_F(ViewerTest, BuydownAlsoShowsTheSteps) {
  enterLoan("360", 9000, kAmount, 0, {box::kBuydown});
  enterSteps({{7000, 12, 360, 'O'}, {8000, 12, 360, 'O'}, {9000, 336, 360, 'O'}});
  EXPECT_FALSE(computeAndView(""));
  EXPECT_EQ(row(13), "         3 Step Rate:  9.000    Term: 336    Amort Basis: 360    ORIGINAL");
  EXPECT_EQ(vt.textAt(9, 44, 30), "Consumer Buydown              ");
}

TEST_F(ViewerTest, EqualLoanShowsItsTerms) {
  enterLoan("360", kRate, kAmount, 0, {box::kEqual});
  enterEqualTerms(8000, 13);
  EXPECT_FALSE(computeAndView(""));
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001K"));
  // The payment change of 13 shows with its leading zero, three digits wide.
  EXPECT_EQ(vt.textAt(14, 42, 3), "013");
  EXPECT_FALSE(view("<PageDown>"));
  EXPECT_EQ(periodOnLine(1), "  1.");
}

// ---- the widest figure of every field ----------------------------------------------------

TEST_F(ViewerTest, TheWidestFigureOfEveryFieldShowsInFull) {
  constexpr std::int64_t kWidest = 999999999;  // 9,999,999.99, the most a 7.2 amount holds
  // Three kinds are ticked together so that one loan has all three information screens. The engine
  // is not called; the request is written by hand below.
  enterLoan("999", 99999, kWidest, 0, {box::kAdjustable, box::kStepRate, box::kEqual});
  enterSteps({{99999, 999, 999, 'R'}});
  enterAdjustableTerms();
  namespace b = screens::kva001b;
  for (int f : {b::kIndexRate, b::kMargin, b::kIncreaseCap, b::kMaxRate, b::kDecreaseCap, b::kMinRate,
                b::kMaxPaymentChange, b::kProjectedRate}) {
    sheet.adjustableTerms.setUnits(f, 99999);
  }
  for (int f : {b::kFirstRateChange, b::kRateFrequency, b::kFirstPaymentChange, b::kPaymentFrequency, b::kMaxBalance})
    sheet.adjustableTerms.setUnits(f, 999);
  enterEqualTerms(99999, 999);
  const Bytes r(sheet.request);
  // Clears the whole record before the figures go in, which leaves row 700 at zero.
  sheet.request.fill(0);
  write(r, rq::payment, rq::Money::fromUnits(kWidest));
  write(r, rq::totalPaid, rq::LongMoney::fromUnits(99999999999LL));  // 999,999,999.99, all the totals hold
  // Balances above zero in periods 1 to 699 and the zero in row 700 make 700 the final period, the
  // widest number the page has to show.
  for (std::size_t n = 1; n <= 699; ++n) {
    for (auto field : {rq::schedule_row::principal, rq::schedule_row::interest, rq::schedule_row::payment}) {
      write(r, rq::schedule.at(n, field), rq::Money::fromUnits(-kWidest));  // the minus column too
    }
    write(r, rq::schedule.at(n, rq::schedule_row::balance), rq::Money::fromUnits(kWidest));
  }
  ASSERT_EQ(finalPeriod(sheet), 700);

  EXPECT_FALSE(view(""));
  EXPECT_EQ(vt.textAt(6, 26, 3), "999");
  EXPECT_EQ(vt.textAt(7, 26, 7), "99.999%");
  EXPECT_EQ(vt.textAt(8, 26, 13), "$9,999,999.99");
  EXPECT_EQ(vt.textAt(9, 26, 13), "$9,999,999.99");
  EXPECT_EQ(row(14), "                        INDEX %: 99.999             MARGIN %: 99.999");
  EXPECT_EQ(row(17), "       1st RATE CHANGE (months): 999      FREQUENCY (months): 999");
  EXPECT_EQ(row(20), "         MAXIMUM LOAN BALANCE %: 999        PROJECTED RATE %: 99.999");
  // The information screens follow one another by page down: adjustable terms with the header,
  // then the steps, then the equal terms.
  EXPECT_FALSE(view("<PageDown>"));
  EXPECT_EQ(row(11), "         1 Step Rate: 99.999    Term: 999    Amort Basis: 999    RECAST");
  EXPECT_FALSE(view("<PageDown><PageDown>"));
  EXPECT_EQ(vt.textAt(12, 42, 6), "99.999");
  EXPECT_EQ(vt.textAt(14, 42, 3), "999");

  // the last page: the widest amounts with their minus, and the widest period
  EXPECT_FALSE(view("<CtrlEnd>"));
  // 700 periods fill 35 pages, so the last one runs from 681 on row 3 to 700 on row 22.
  EXPECT_EQ(row(3), "   681.   9,999,999.99-   9,999,999.99-   9,999,999.99-     9,999,999.99");
  EXPECT_EQ(vt.textAt(22, 4, 4), "700.");

  // under the totals box no figure is left cut: a row shows its period number and the box, nothing else
  EXPECT_FALSE(view("<CtrlEnd><F10>"));
  EXPECT_EQ(vt.textAt(14, 42, 15), "  9,999,999.99 ");
  // 999,999,999.99 paid less the loan of 9,999,999.99.
  EXPECT_EQ(vt.textAt(15, 42, 15), "990,000,000.00 ");
  EXPECT_EQ(vt.textAt(17, 42, 15), "999,999,999.99 ");
  // Row 700 is all zeros, so it is the final period without carrying a payment, and the two counts
  // differ by one.
  EXPECT_EQ(vt.textAt(18, 23, 33), "Payments: 699   Final Period: 700");
  // Columns 4 to 7 keep the period number. The blanks checked in columns 8 to 18 and 63 to 80 show
  // that the amounts reaching past the box were cleared on its rows.
  for (int rowNo = 11; rowNo <= 20; ++rowNo) {
    EXPECT_EQ(vt.textAt(rowNo, 63, 18), std::string(18, ' ')) << "right of the box on row " << rowNo;
    EXPECT_EQ(vt.textAt(rowNo, 8, 11), std::string(11, ' ')) << "left of the box on row " << rowNo;
  }
}

}  // namespace
}  // namespace kv::worksheet::testing
