// The report's field forms, information blocks and page breaks on loans the engine computed.
#include "report.hpp"

#include "report_golden.hpp"
#include "report_loans.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::worksheet {
namespace {

using namespace testing;

std::string reportOf(const Worksheet& sheet) {
  Settings settings;
  settings.title = kTitleSetting;
  return reportBytes(sheet, settings, std::string(kDate), std::string(kTime));
}

// A read fault is recorded as a failure without stopping the test, so the pages are still returned
// to the caller.
ReadReport pagesOf(const Worksheet& sheet) {
  ReadReport r = readReport(reportOf(sheet));
  EXPECT_EQ(r.fault, "");
  return r;
}

// The first line of page 1 that starts with `label` at column `col`.
std::string lineWith(const std::vector<std::string>& page, int col, std::string_view label) {
  for (const std::string& line : page) {
    // Columns count from 1 as on paper, hence col - 1. The double-blank marker is skipped before
    // the comparison, which throws when its start lies past the end of a string.
    if (line != kDoubleBlank && line.compare(static_cast<std::size_t>(col - 1), label.size(), label) == 0) return line;
  }
  // Returned in place of a line, so a failed comparison shows which label was missing.
  return "<no line with " + std::string(label) + ">";
}

// Both ends are inclusive and count from 1: columns 26 to 31 become substr(25, 6).
std::string columns(const std::string& line, int from, int to) {
  return line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// Page 1 holds the loan information and each schedule page takes 50 periods, so 101 periods split
// into 50, 50 and 1.
TEST(ReportPages, HundredAndOnePeriodsPutTheLastAloneOnPageFour) {
  Worksheet sheet = worksheetWith({"101 PAYMENTS", "", "", 101, 0, 9000, 2500000});
  computeInProcess(sheet, ' ');
  const ReadReport r = pagesOf(sheet);
  ASSERT_EQ(r.pages.size(), 4u);
  EXPECT_EQ(periodsOn(r.pages[1]).size(), 50u);
  EXPECT_EQ(periodsOn(r.pages[2]).size(), 50u);
  EXPECT_EQ(periodsOn(r.pages[3]), std::vector<int>{101});
  const auto& last = r.pages[3];
  ASSERT_EQ(last.size(), 7u + 1u + 2u) << "heading, period 101, double blank, totals";
  // Index 7 is the first schedule line, after the seven heading lines.
  EXPECT_EQ(columns(last[7], 64, 77), std::string(14, ' ')) << "a paid-off balance is blank";
}

TEST(ReportPages, FormFeedsOnlyAtPageBreaksAndAtTheEnd) {
  const std::string bytes = reportOf(fixedLoan());
  // One feed per page: the information page plus eight schedule pages, as 360 periods at 50 a page
  // need seven full pages and one of ten.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 9);
  EXPECT_EQ(bytes.back(), '\f');
  // The literal is split after the escape byte because E is a hex digit and would otherwise be
  // read as part of \x1b.
  EXPECT_EQ(bytes.substr(0, 2),
            "\x1b"
            "E");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x1b'), 1);
}

TEST(ReportForms, ValuesBelowOneAndZeroValues) {
  // a rate of 0.125 and five cents: no units digit; the engine's payment of zero is all blank, "$" too
  Worksheet sheet = worksheetWith({"TINY", "", "", 12, 0, 125, 5});
  computeInProcess(sheet, ' ');
  const auto page = pagesOf(sheet).pages.at(0);
  EXPECT_EQ(columns(lineWith(page, 6, "Note Interest Rate:"), 26, 31), "  .125");
  EXPECT_EQ(columns(lineWith(page, 13, "Loan Amount:"), 26, 38), "$         .05");
  EXPECT_EQ(columns(lineWith(page, 10, "Payment Amount:"), 26, 38), std::string(13, ' '));
  // Term and balloon share one line, so the line found by the term's label serves both checks.
  const std::string term = lineWith(page, 10, "Term in months:");
  EXPECT_EQ(columns(term, 26, 28), " 12");
  EXPECT_EQ(columns(term, 58, 60), "   ") << "a balloon of zero";
}

TEST(ReportForms, BalloonAndLoanTypeName) {
  Worksheet sheet = worksheetWith({"BALLOON", "", "", 360, 60, 8000, 9000000});
  computeInProcess(sheet, ' ');
  const ReadReport r = pagesOf(sheet);
  const auto& page = r.pages.at(0);
  EXPECT_EQ(columns(lineWith(page, 10, "Term in months:"), 58, 60), " 60");
  // The loan type name stands on the payment line from column 44, padded to column 80: 10
  // characters and 27 blanks fill the 37 columns.
  EXPECT_EQ(columns(lineWith(page, 10, "Payment Amount:"), 44, 80), "Fixed Rate" + std::string(27, ' '));
  // Sixty periods take pages 2 and 3, so the last period is looked for at index 2.
  EXPECT_EQ(periodsOn(r.pages.at(2)).back(), 60) << "the schedule ends with the balloon";
}

TEST(ReportForms, NegativeAmortizationPrintsAMinus) {
  ASSERT_TRUE(std::filesystem::exists(std::string(KV_BIN_DIR) + "/KORVALD.002"))
      << "graduated plans need the factor file the build generates (target korvald_002)";
  Worksheet sheet = worksheetWith({"GRADUATED PAYMENT", "", "", 360, 0, 10000, 10000000, {box::kGpm1}});
  computeInProcess(sheet, '1');
  const auto page2 = pagesOf(sheet).pages.at(1);
  const std::string first = page2.at(7);
  ASSERT_EQ(columns(first, 4, 7), "  1.");
  // The amount fills columns 11 to 23 and column 24 is kept for its sign; a positive amount leaves
  // that column blank, as the interest does in column 41 and the payment in column 58.
  EXPECT_EQ(columns(first, 24, 24), "-") << first;
  EXPECT_NE(columns(first, 11, 23).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(columns(first, 41, 41), " ") << "interest is positive";
  EXPECT_EQ(columns(lineWith(page2, 4, "  1."), 45, 58).back(), ' ');
}

// Month, day and year are two digits each. A part of 00 prints as two blanks while the slashes
// stay, and a leading zero becomes a blank: 010590 gives " 1/ 5/90" and 120100 loses only its
// year.
TEST(ReportForms, IndexDatePartsBlankEachOnTheirOwn) {
  struct Case {
    const char* stored;
    const char* printed;
  };
  const Case cases[] = {{"010590", " 1/ 5/90"}, {"000000", "  /  /  "}, {"120100", "12/ 1/  "}, {"100500", "10/ 5/  "}};
  Worksheet sheet = adjustableLoan();
  for (const Case& c : cases) {
    // The loan is not computed again: the date is printed from the entered terms, so changing the
    // field is enough.
    sheet.adjustableTerms.setField(screens::kva001b::kIndexDate, c.stored);
    EXPECT_EQ(columns(lineWith(pagesOf(sheet).pages.at(0), 22, "INDEX DATE:"), 34, 41), c.printed) << c.stored;
  }
}

TEST(ReportBlocks, StepLoanWhoseFirstRowHasNoRate) {
  Worksheet sheet = worksheetWith({"NO STEPS", "", "", 360, 0, 10500, 10000000, {box::kStepRate}});
  computeInProcess(sheet, 'S');
  const auto page = pagesOf(sheet).pages.at(0);
  // Needed before the subtractions below: the size is unsigned, so a page of fewer than three
  // lines would wrap round to a huge index.
  ASSERT_GE(page.size(), 3u);
  EXPECT_EQ(page[page.size() - 3], std::string(30, ' ') + "STEP RATE INFORMATION" + std::string(29, ' '));
  EXPECT_EQ(page[page.size() - 2], std::string(80, ' '));
  EXPECT_EQ(page[page.size() - 1], std::string(80, ' ')) << "no step line and no rule";
}

TEST(ReportBlocks, BuydownShowsItsStepsToo) {
  Worksheet sheet = worksheetWith({"BUYDOWN", "", "", 360, 0, 10500, 10000000, {box::kBuydown}});
  // Each step gives rate, term, amortization basis and a letter; the first prints as 8.500, 12,
  // 360 and ORIGINAL. The three terms add up to the loan's 360 months.
  setSteps(sheet, {{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}});
  computeInProcess(sheet, 'C');
  const auto page = pagesOf(sheet).pages.at(0);
  EXPECT_EQ(columns(lineWith(page, 10, "Payment Amount:"), 44, 59), "Consumer Buydown");
  EXPECT_EQ(lineWith(page, 12, "Step Rate:"),
            "         1 Step Rate:  8.500    Term:  12    AMORT BASIS: 360    ORIGINAL       ");
  EXPECT_EQ(page.back(), std::string(80, '-'));
}

TEST(ReportBlocks, EqualTermsAsEnteredNotAsTheEngineLeftThem) {
  const Worksheet sheet = equalLoan();
  namespace rq = engine::request;
  // Establishes that the request no longer holds the rate, so the 8.000 found on the page must
  // come from the terms kept outside it.
  ASSERT_EQ(read(ConstBytes(sheet.request), rq::altRate).units(), 0) << "the engine used the terms up in the request";
  const auto page = pagesOf(sheet).pages.at(0);
  EXPECT_EQ(columns(lineWith(page, 17, "QUALIFYING INTEREST RATE:"), 43, 48), " 8.000");
  EXPECT_EQ(columns(lineWith(page, 17, "BORROWER PAYMENT CHANGE:"), 43, 45), " 13");
}

TEST(ReportBlocks, TextsWithControlBytesCannotReachThePrinter) {
  // a retrieved loan file may carry any bytes in its texts; the printer gets "?" as the screen shows
  Worksheet sheet = fixedLoan();
  // The text is changed after the loan was computed, so only the printing is under test. The
  // literal is split so that E does not join the hex escape.
  sheet.entry.setField(screens::kva001::kDescription1, std::string("AB\x1b"
                                                                   "E\f\r\nCD"));
  const ReadReport r = pagesOf(sheet);
  // Each control byte becomes exactly one "?", so the text keeps its length and the columns after
  // it stay in place. The E is an ordinary letter and remains.
  EXPECT_EQ(columns(lineWith(r.pages.at(0), 10, "Description/comments:"), 32, 40), "AB?E???CD");
}

TEST(ReportPages, TheScheduleStopsAtPeriod700) {
  // never paid off: only a hand-made request does that
  Worksheet sheet = worksheetWith({"NEVER PAID OFF", "", "", 360, 0, 9000, 10000000});
  namespace rq = engine::request;
  // Rows count from 1, so the loop includes the last one. The engine is not run; a balance of 100
  // cents in every row means that no zero balance ends the schedule early.
  for (std::size_t n = 1; n <= rq::schedule.count; ++n) {
    write(Bytes(sheet.request), rq::schedule.at(n, rq::schedule_row::balance), rq::Money::fromUnits(100));
  }
  const ReadReport r = pagesOf(sheet);
  // The 700 periods fill 14 pages of 50, and the information page makes 15.
  ASSERT_EQ(r.pages.size(), 15u);
  EXPECT_EQ(periodsOn(r.pages.back()).back(), 700);
  EXPECT_EQ(periodsOn(r.pages.back()).size(), 50u);
}

}  // namespace
}  // namespace kv::worksheet
