// KVA001L, the loans side by side, driven by keys on the virtual terminal with the real engine: the worksheet's
// loan and loan files into slots, the loan model's figures on both pages, refusals in their slots, and F4.

#include "compute_fixture.hpp"

#include "comparison.hpp"
#include "comparison_report.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "pdf_tools.hpp"
#include "program_fixture.hpp"
#include "screens/kva001b.hpp"
#include "screens/kva001d.hpp"
#include "screens/kva001j.hpp"
#include "term_screens.hpp"
#include "screens/kva001l.hpp"
#include "screens/kva001r.hpp"

#include "screen/golden_screen.hpp"
#include "screen/messages.hpp"

#include <unistd.h>

namespace kv::worksheet::testing {
namespace {

namespace fs = std::filesystem;
namespace l = screens::kva001l;

// Reads in binary so that CR LF and the form feed come through unchanged. A file that cannot be
// opened gives an empty string, so callers check the size before they cut pieces out.
std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test runs with a fresh scratch directory as its current one, because the loan files and
// reports are named without a path.
class ComparisonScreenTest : public ComputeFixture {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Within one process the
    // name repeats, so the directory is emptied before each test.
    dir_ = fs::temp_directory_path() / ("kv-compare-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the directory before deleting it, so the process never stands in a directory that is
    // gone.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  // The borrower's two offers: 300,000.00 for 30 years at 6.5 % with no points, or for 15 years at 5.75 % with
  // 2,000.00 of points, both made 12/01/26 and first due 01/01/27.
  void thirtyYears() {
    // Rates are in thousandths of a percent and amounts in cents: 6500 is 6.500 % and 30000000 is
    // 300,000.00.
    enterLoan("360", 6500, 30000000);
    sheet.entry.setField(screens::kva001::kDescription1, "30 YEARS");
    datedWithCharge(0);
  }
  void fifteenYears() {
    enterLoan("180", 5750, 30000000);
    sheet.entry.setField(screens::kva001::kDescription1, "15 YEARS, POINTS");
    datedWithCharge(200000);
  }
  // Dates go in as MMDDYY. With period 1 due 01/01/27, period 360 falls on 12/01/56 and period 180
  // on 12/01/41. The charge is in cents, so 200000 is 2,000.00.
  void datedWithCharge(std::int64_t cents) {
    sheet.dates.setField(screens::kva001d::kLoanDate, "120126");
    sheet.dates.setField(screens::kva001d::kFirstPaymentDate, "010127");
    sheet.dates.setUnits(screens::kva001d::kPrepaidCharge, cents);
  }

  /// The comparison until the keys run out.
  void compare(std::string_view keys) {
    // Each call opens on the loans page again, so keys meant for a later page begin with their
    // PageDowns. The slots and the cursor's slot outlast the call.
    vt.type(keys);
    try {
      // InputClosed is the normal end here: the screen asks for a key when none is left. The last
      // picture stays on the terminal for the checks.
      showComparison(program);
    } catch (const screen::InputClosed&) {
    }
  }

  /// Slot k's cell on figure line n (1..17) as shown, blanks trimmed from the left.
  std::string cell(int line, int slot) const {
    const screen::ScreenField& f = screen::fieldOf(screens::kKva001l, l::cellField(line, slot));
    std::string s = vt.textAt(f.row, f.col, f.width);
    // In a blank cell nothing is found and the position is npos, so the whole string is erased and
    // an empty cell reads as "".
    s.erase(0, s.find_first_not_of(' '));
    return s;
  }
  std::string messageLine() const { return vt.textAt(screen::kMessageRow, 1, 80); }

  // The worksheet holds one loan at a time, so each offer is put in its slot before the next is
  // entered. The order matters: the differences are measured against the 30-year loan in slot 1.
  void bothOffers() {
    thirtyYears();
    compare("<F3>");
    fifteenYears();
    compare("<F3>");  // the cursor went on to slot 2
  }

  fs::path dir_, previous_;
};

// Figures worked by hand for these two loans (a spreadsheet's PMT for the payments, each month's interest
// rounded half up for the break-even: through period 9 the 15-year loan has cost 14,753.68 against
// 14,571.44, through period 10 16,144.86 against 16,182.93, and less ever after).
TEST_F(ComparisonScreenTest, TwoOffersSideBySideWithTheirDifferencesAndBreakEven) {
  bothOffers();
  EXPECT_EQ(cell(0, 1), "30 YEARS");
  // The description "15 YEARS, POINTS" is cut to its first 12 characters.
  EXPECT_EQ(cell(0, 2), "15 YEARS, PO");
  struct Line {
    int line;
    const char* first;
    const char* second;
  };
  // Total interest is the payments less the loan: 360 x 1,896.20 - 300,000.00 = 382,632.00, and
  // 180 x 2,491.23 - 300,000.00 = 148,421.40. Period 10, counted from 01/01/27, is 10/01/27. Slot
  // 1 has no break-even because it is the loan the other is measured against.
  for (const Line& x :
       {Line{1, "300,000.00", "300,000.00"}, Line{2, "6.500", "5.750"}, Line{4, "1,896.20", "2,491.23"},
        Line{5, "1,896.20", "2,491.23"}, Line{8, "382,632.00", "148,421.40"}, Line{9, "0.00", "2,000.00"},
        Line{10, "12/01/56", "12/01/41"}, Line{11, "60", "60"}, Line{17, "", "10 10/01/27"}}) {
    EXPECT_EQ(cell(x.line, 1), x.first) << l::kLoanLabels[static_cast<std::size_t>(x.line - 1)];
    EXPECT_EQ(cell(x.line, 2), x.second) << l::kLoanLabels[static_cast<std::size_t>(x.line - 1)];
  }
  EXPECT_EQ(vt.textAt(1, 30, 22), "THE LOANS SIDE BY SIDE");
  // Has to come before the next compare, which draws over this picture.
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001L"));
  // the comparison only reads the worksheet: nothing computed there, the payment as typed
  EXPECT_EQ(paymentAmount(), 0);
  EXPECT_TRUE(std::all_of(sheet.request.begin(), sheet.request.end(), [](unsigned char b) { return b == 0; }));

  compare("<PageDown>");
  EXPECT_EQ(vt.textAt(1, 30, 22), "AGAINST THE FIRST LOAN");
  EXPECT_EQ(cell(1, 1), "(THE FIRST)");
  // 2,491.23 - 1,896.20, the second loan less the first. A rise carries its plus sign, so a
  // difference cannot be taken for an amount.
  EXPECT_EQ(cell(1, 2), "+595.03");
  EXPECT_EQ(cell(5, 2), "-234,210.60");  // 148,421.40 - 382,632.00
  // 180 payments less 360.
  EXPECT_EQ(cell(6, 2), "-180");
  EXPECT_EQ(cell(10, 2), "10");
  EXPECT_EQ(cell(11, 2), "10/01/27");
  compare("<PageUp>");
  EXPECT_EQ(vt.textAt(1, 30, 22), "THE LOANS SIDE BY SIDE");
}

TEST_F(ComparisonScreenTest, ARefusedLoanSaysItsFieldAndWhyAndTheOthersAreComparedWithoutIt) {
  // A term of 000 is outside 1 to 360. The refused loan still takes slot 1, so the two good ones
  // go into slots 2 and 3.
  enterLoan("000", 6500, 30000000);
  compare("<F3>");
  EXPECT_EQ(messageLine().substr(0, 46), "SLOT 1: THE LOAN IS REFUSED, ITS SLOT SAYS WHY");
  thirtyYears();
  compare("<F3>");
  fifteenYears();
  compare("<F3>");
  EXPECT_EQ(cell(1, 1), "REFUSED");
  EXPECT_EQ(cell(2, 1) + " " + cell(3, 1) + " " + cell(4, 1) + " " + cell(5, 1),
            "Term in months: must be from 1 to 360");
  // The same break-even as with two loans alone: slot 3 is measured against slot 2, and the
  // refused slot 1 does not count.
  EXPECT_EQ(cell(17, 3), "10 10/01/27");
  compare("<PageDown>");
  EXPECT_EQ(cell(1, 1), "REFUSED");
  EXPECT_EQ(cell(1, 2), "(THE FIRST)") << "the first loan computed is the one the others are measured against";
  EXPECT_EQ(cell(1, 3), "+595.03");
}

TEST_F(ComparisonScreenTest, OneLoanShowsItsFiguresButIsNoComparisonAndPrintsNothing) {
  thirtyYears();
  compare("<F3>");
  EXPECT_EQ(cell(4, 1), "1,896.20");
  // These 42 characters stop just before the count of loans. The check after F4 takes one more and
  // so includes the 1.
  EXPECT_EQ(messageLine().substr(0, 42), "A COMPARISON TAKES TWO TO FOUR LOANS, NOT ");
  compare("<F4>");
  EXPECT_EQ(messageLine().substr(0, 43), "A COMPARISON TAKES TWO TO FOUR LOANS, NOT 1");
  EXPECT_NE(vt.textAt(9, 31, 17), "PRINT THE LOAN TO");
  // F3 moved the cursor on to slot 2, so BackTab returns to slot 1 before F2 empties it.
  compare("<BackTab><F2>");
  EXPECT_EQ(cell(0, 1), "");
  EXPECT_EQ(cell(4, 1), "");
}

TEST_F(ComparisonScreenTest, ALoanFileGoesIntoTheSlotItIsNamedIn) {
  // Saved first and then replaced in the worksheet by the 30-year loan, so that the 15-year
  // figures seen in slot 2 can only have come from the file.
  fifteenYears();
  ASSERT_TRUE(saveLoanFile("OFFER15.KV$", loanFileOf(sheet)));
  thirtyYears();
  // After F3 the cursor is in slot 2, and the name is typed there without its extension. The
  // message shows that .KV$ is added.
  compare("<F3>NOSUCH<Enter>");
  EXPECT_EQ(messageLine().substr(0, 40), "REQUESTED FILE WAS NOT FOUND: NOSUCH.KV$");
  // A file that is not found leaves the slot empty.
  EXPECT_EQ(cell(0, 2), "");
  compare("A-B<Enter>");
  EXPECT_EQ(messageLine().substr(0, 46), "A LOAN FILE'S NAME IS 1 TO 8 LETTERS OR DIGITS");
  // typed over the name refused: a lower-case name is taken in capitals, as F5's window takes it
  compare("offer15<Enter>");
  // A loan from a file goes by the file's name, not by its description "15 YEARS, POINTS".
  EXPECT_EQ(cell(0, 2), "OFFER15");
  EXPECT_EQ(cell(4, 2), "2,491.23");
  EXPECT_EQ(cell(9, 2), "2,000.00");
  EXPECT_EQ(cell(17, 2), "10 10/01/27");
  // the worksheet keeps its own loan
  EXPECT_EQ(sheet.entry.field(screens::kva001::kTerm), "360");
}

TEST_F(ComparisonScreenTest, F4PrintsTheComparisonWhereTheWindowSays) {
  bothOffers();
  // This call only opens the window and runs out of keys there. The next one opens it afresh and
  // fills it in.
  compare("<F4>");
  EXPECT_EQ(vt.textAt(9, 28, 23), "PRINT THE COMPARISON TO");
  EXPECT_EQ(vt.textAt(14, 19, 22), "C = ITS FIGURES AS CSV");
  // F prints to a file, and the name after the Tab is given without an extension. The form chosen
  // supplies it: PRN here, CSV for C and PDF for D.
  compare("<F4>F<Tab>CMP<Enter>");
  EXPECT_EQ(messageLine().substr(0, 25), "REPORT PRINTED TO CMP.PRN");
  const std::string report = contentsOf("CMP.PRN");
  // The checks below take the first two characters, the last one and size() - 1, none of which
  // would hold for an empty report.
  ASSERT_GT(report.size(), 2u);
  // Escape E is the printer reset. The literal is in two parts because E is a hex digit: written
  // together, it would be read as part of the \x escape.
  EXPECT_EQ(report.substr(0, 2),
            "\x1b"
            "E");
  EXPECT_EQ(report.back(), '\f');
  std::vector<std::string> lines;
  // Starts after the two reset characters and stops before the closing form feed. With 80-column
  // lines the first runs from 2 to 82, and the next starts at 84, past its CR LF.
  for (std::size_t at = 2; at < report.size() - 1;) {
    const std::size_t end = report.find("\r\n", at);
    // Has to end the test at once: npos + 2 wraps round to 1, and the loop would start over
    // without end.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(report.substr(at, end - at));
    at = end + 2;
  }
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 80u) << line;
  // a figure's line: its label in 22 columns, then a slot every 14 columns, right-aligned
  const auto printed = [&](const std::string& label, int slot) {
    // The blank after the label keeps it from matching the start of a longer word. The first line
    // that fits is taken.
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& s) { return s.rfind(label + " ", 0) == 0; });
    // A missing line comes back as words, so the failed check names the label instead of reading
    // past the last line.
    if (line == lines.end()) return std::string("no line ") + label;
    // Slot 1 starts at offset 22 and slot 2 at 22 + 14 = 36.
    std::string c = line->substr(22 + 14 * static_cast<std::size_t>(slot - 1), 14);
    return c.erase(0, c.find_first_not_of(' '));
  };
  EXPECT_EQ(printed("FIRST PAYMENT", 1), "1,896.20");
  EXPECT_EQ(printed("FIRST PAYMENT", 2), "2,491.23");
  EXPECT_EQ(printed("TOTAL INTEREST", 1), "382,632.00");
  EXPECT_EQ(printed("TOTAL INTEREST", 2), "148,421.40");
  EXPECT_EQ(printed("BREAK-EVEN PERIOD", 2), "10");
  EXPECT_EQ(printed("LOAN", 2), "15 YEARS, PO");

  compare("<F4>C<Tab>CMP<Enter>");
  const std::string csv = contentsOf("CMP.CSV");
  // The comma inside the name is dropped so that it does not split the column. The two empty slots
  // keep their columns, hence the commas at the end.
  EXPECT_NE(csv.find("figure,30 YEARS,15 YEARS PO,,\r\n"), std::string::npos) << csv;
  // Amounts go without thousands separators, which would split the column as well.
  EXPECT_NE(csv.find("FIRST PAYMENT,1896.20,2491.23,,\r\n"), std::string::npos) << csv;
  // The column of the first loan is empty, since it has no difference from itself.
  EXPECT_NE(csv.find("AGAINST THE FIRST: BREAK-EVEN DATE,,10/01/27,,\r\n"), std::string::npos) << csv;

  compare("<F4>D<Tab>CMP<Enter>");
  ASSERT_TRUE(fs::exists("CMP.PDF")) << messageLine();
  // The text is taken out of the PDF with its layout kept, and written to standard output by the
  // lone dash.
  const std::string text = commandOutput("pdftotext -layout CMP.PDF - 2>/dev/null");
  EXPECT_NE(text.find("THE LOANS SIDE BY SIDE"), std::string::npos) << text;
  EXPECT_NE(text.find("2,491.23"), std::string::npos) << text;
}

TEST_F(ComparisonScreenTest, F1ShowsTheSlotsHelpPage) {
  // F1 takes its page from the help file, so the file has to be open before the screen is shown.
  ASSERT_EQ(helpFile.open(testHelpFile(), kHelpFileLayout), services::FileStatus::Ok);
  compare("<Tab><Tab><F1>");
  EXPECT_EQ(vt.textAt(8, 35, 11), "HELP SCREEN");
  EXPECT_EQ(vt.textAt(10, 16, 5), "003 L");
}

// A slot's loan is the loan F3 computes: its term screens finished with F3 (the adjustable defaults put in), the
// engine called as F3 calls it. Each kind whose terms take a path of their own.
class SlotIsWhatF3Computes : public ComparisonScreenTest, public ::testing::WithParamInterface<std::string_view> {
 protected:
  // Enters one loan by the name of its kind. A name not listed here enters nothing, so a new kind
  // needs its branch here as well as its value in the suite below.
  void enterKind(std::string_view kind) {
    if (kind == "fixed") enterLoan("360", 10500, 10000000);
    if (kind == "biweekly") enterLoan("360", 10500, 10000000, 0, {box::kBiweekly});
    if (kind == "step") {
      enterLoan("360", 9000, 10000000, 0, {box::kStepRate});
      // The second number of a row is its term, and the terms add up to the loan's: 12 + 12 + 336
      // = 360. The third falls by the term of the row before: 360, 348, 336.
      enterSteps({{7000, 12, 360, 'O'}, {8000, 12, 348, 'R'}, {9000, 336, 336, 'O'}});
    }
    if (kind == "adjustable") {
      enterLoan("360", 6000, 10000000, 0, {box::kAdjustable});
      enterAdjustableTerms();
      // left for the defaults the screen puts in once it passes
      sheet.adjustableTerms.setUnits(screens::kva001b::kMaxRate, 0);
      sheet.adjustableTerms.setUnits(screens::kva001b::kProjectedRate, 0);
    }
    if (kind == "equal") {
      enterLoan("360", 10500, 10000000, 0, {box::kEqual});
      // 25 is Take Two and 13 is Take One. No other value is accepted as the payment change.
      enterEqualTerms(6500, 25);
      // finished before with Take Two: shown again, the screen would offer 13 as it always does
      sheet.equalTermsShown = 'X';
    }
  }
};

TEST_P(SlotIsWhatF3Computes, FigureForFigure) {
  enterKind(GetParam());
  // Has to run before the F3 path below, which finishes the term screens and writes the payment
  // into the worksheet. Otherwise the slot would start from a loan already completed.
  const loan::ComparedLoan slot = comparedLoanOf(program, sheet, "SLOT");
  // The text after the check is built only when it fails, and then the variant does hold a
  // SlotError.
  ASSERT_TRUE(std::holds_alternative<loan::LoanOutcome>(slot.loan))
      << std::get<loan::SlotError>(slot.loan).field << ": " << std::get<loan::SlotError>(slot.loan).message;
  // Enough F3 presses for the term screens that are due. They must be finished before computeLoan,
  // because that is where the adjustable defaults are put in.
  vt.type("<F3><F3><F3>");
  showDueTermScreens(program, key::kF3);
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  // Read from the worksheet's request as the engine left it, so it must follow computeLoan.
  const loan::ComparisonColumn f3 =
      loan::columnOf("F3", loan::loanOutcomeOf(ConstBytes(sheet.request), loanTermsOf(sheet), sheet.extraOutcome));
  const loan::ComparisonColumn got = loan::columnOf("SLOT", std::get<loan::LoanOutcome>(slot.loan));
  // Without this, two columns of zeros would pass as equal.
  EXPECT_GT(got.firstPayment, 0);
  EXPECT_EQ(got.firstPayment, f3.firstPayment);
  EXPECT_EQ(got.highestPayment, f3.highestPayment);
  EXPECT_EQ(got.totalInterest, f3.totalInterest);
  EXPECT_EQ(got.financeCharge, f3.financeCharge);
  EXPECT_EQ(got.finalPeriod, f3.finalPeriod);
  EXPECT_EQ(got.fiveYears.paid, f3.fiveYears.paid);
  EXPECT_EQ(got.fiveYears.balance, f3.fiveYears.balance);
}

// The last argument names each test by its kind, so a failure ends in "/biweekly" rather than in a
// number. Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SlotIsWhatF3Computes,
                         ::testing::Values("fixed", "biweekly", "step", "adjustable", "equal"),
                         [](const auto& kind) { return std::string(kind.param); });

// A term set computeLoan would show again as incomplete is the slot's refusal: no keys are typed, so a screen
// shown would end the slot's computation with the keyboard gone.
TEST_F(ComparisonScreenTest, AnIncompleteTermSetIsRefusedInItsSlotWithoutItsScreen) {
  struct Case {
    const char* kind;
    const char* field;
    const char* words;
  };
  for (const Case& x : {Case{"equal", "PAYMENT CHANGE", "must be 13 (Take One) or 25 (Take Two)"},
                        Case{"adjustable", "MARGIN", "an adjustable loan needs it, not zero"},
                        Case{"step", "TERM OF ROW 1", "must not be zero"}}) {
    // As a string_view the kind is compared by its characters. Comparing the const char* itself
    // would compare addresses.
    const std::string_view kind = x.kind;
    if (kind == "equal") {
      enterLoan("360", 10500, 10000000, 0, {box::kEqual});
      // A payment change of 0 is neither 13 nor 25, so the term set is incomplete.
      enterEqualTerms(6500, 0);
    }
    if (kind == "adjustable") {
      enterLoan("360", 6000, 10000000, 0, {box::kAdjustable});
      enterAdjustableTerms();
      sheet.adjustableTerms.setUnits(screens::kva001b::kMargin, 0);
    }
    if (kind == "step") {
      enterLoan("360", 9000, 10000000, 0, {box::kStepRate});
      // One row whose own term is zero, with the 360 months left to cover.
      enterSteps({{9000, 0, 360, 'O'}});
    }
    // Declared outside the macro because it is assigned inside the macro's statement and read
    // after it.
    std::optional<loan::ComparedLoan> slot;
    ASSERT_NO_THROW(slot = comparedLoanOf(program, sheet, "SLOT")) << kind << ": a term screen was shown";
    // Stops here if the loan was computed after all: std::get on the wrong alternative would
    // throw.
    ASSERT_TRUE(std::holds_alternative<loan::SlotError>(slot->loan)) << kind;
    EXPECT_EQ(std::get<loan::SlotError>(slot->loan).field, x.field) << kind;
    EXPECT_EQ(std::get<loan::SlotError>(slot->loan).message, x.words) << kind;
  }
  // on the screen as other refusals are
  enterLoan("360", 10500, 10000000, 0, {box::kEqual});
  enterEqualTerms(6500, 0);
  compare("<F3>");
  EXPECT_EQ(cell(1, 1), "REFUSED");
  // Only the first 24 characters are compared, as the rest of the reason runs on into further
  // lines.
  EXPECT_EQ((cell(2, 1) + " " + cell(3, 1) + " " + cell(4, 1)).substr(0, 24), "PAYMENT CHANGE: must be ");
  EXPECT_EQ(sheet.equalTerms.units(screens::kva001j::kPaymentChange), 0) << "the worksheet is left as it was";
}

// ---- beside it: refinancing and what a payment can buy ----

class RefinanceScreenTest : public ComparisonScreenTest {
 protected:
  std::string refinanced(int line, int slot) const {
    const screen::ScreenField& f = screen::fieldOf(screens::kKva001r, screens::kva001r::cellField(line, slot));
    std::string s = vt.textAt(f.row, f.col, f.width);
    s.erase(0, s.find_first_not_of(' '));
    return s;
  }
  // Trimmed on the right only: the blanks in front belong to the answer's layout, and the tests
  // expect them.
  std::string answer(int n) const {
    const screen::ScreenField& f = screen::fieldOf(screens::kKva001r, screens::kva001r::answerField(n));
    std::string s = vt.textAt(f.row, f.col, f.width);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(RefinanceScreenTest, TheFirstLoanAfterItsPaymentsAgainstEachNewOne) {
  enterLoan("360", 10500, 10000000);
  compare("<F3>");
  enterLoan("180", 7500, 9000000);
  compare("<F3>");
  EXPECT_EQ(cell(16, 1), "96,881.61") << "the balance after five years";
  // Two pages down is the refinancing page, and 060 is the number of payments already made on the
  // first loan.
  compare("<PageDown><PageDown>060<Enter>");
  EXPECT_EQ(vt.textAt(1, 16, 8), "REFINANC");
  EXPECT_EQ(refinanced(1, 1), "96,881.61") << "as the comparison's balance left after 60 payments";
  // 360 payments less the 60 made.
  EXPECT_EQ(refinanced(2, 1), "300");
  EXPECT_EQ(refinanced(2, 2), "180");
  EXPECT_EQ(refinanced(3, 1), "914.74");
  // The payment on the new loan's own 90,000.00, not on the balance of 96,881.61.
  EXPECT_EQ(refinanced(3, 2), "834.31");
  EXPECT_EQ(refinanced(4, 2), "+80.43");  // 914.74 - 834.31
  // the interest saved and the saving in all are the two columns' differences
  EXPECT_EQ(refinanced(7, 1), "177,540.39");
  EXPECT_EQ(refinanced(7, 2), "60,175.80");
  EXPECT_EQ(refinanced(8, 2), "+117,364.59");
  EXPECT_EQ(refinanced(9, 1), "278,648.88");
  EXPECT_EQ(refinanced(9, 2), "152,181.48");
  EXPECT_EQ(refinanced(10, 2), "+126,467.40");
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001R"));
  // payments past the existing loan's end are refused in words, nothing figured
  compare("<PageDown><PageDown>400<Enter>");
  EXPECT_NE(messageLine().find("PAID OFF IN PERIOD 360"), std::string::npos) << messageLine();
  EXPECT_EQ(refinanced(3, 2), "");
  // PG UP goes back to the differences
  compare("<PageDown><PageDown><PageUp>");
  EXPECT_EQ(vt.textAt(1, 30, 22), "AGAINST THE FIRST LOAN");
}

// The page goes where F4's window says, with the refinancing's figures as the screen shows them and the last answer.
TEST_F(RefinanceScreenTest, F4PrintsTheRefinancingAndTheLastAnswerWhereTheWindowSays) {
  // The slots are still empty here, so F4 answers with a message.
  compare("<PageDown><PageDown><F4>");
  EXPECT_EQ(messageLine().substr(0, 40), "PUT THE LOAN TO REFINANCE IN A SLOT, AND");
  EXPECT_NE(vt.textAt(9, 28, 24), "PRINT THE REFINANCING TO") << "nothing to print, no window";

  enterLoan("360", 10500, 10000000);
  compare("<F3>");
  enterLoan("180", 7500, 9000000);
  compare("<F3>");
  // 60 payments made, then A for the largest amount, then a payment of 1,000. Repeated before each
  // F4 because every call starts again from the loans page.
  const std::string solve = "<PageDown><PageDown>060<Tab>A<Tab>1000<Enter>";
  compare(solve + "<F4>");
  EXPECT_EQ(vt.textAt(9, 28, 24), "PRINT THE REFINANCING TO");
  EXPECT_EQ(vt.textAt(14, 19, 22), "C = ITS FIGURES AS CSV");
  compare(solve + "<F4>F<Tab>REF<Enter>");
  EXPECT_EQ(messageLine().substr(0, 25), "REPORT PRINTED TO REF.PRN");
  // Taken from the terminal now, since the next call redraws it. It is looked for in the printed
  // lines below.
  const std::string shownAnswer = answer(2);
  // An empty answer would match the start of every line, and the search below would prove nothing.
  ASSERT_FALSE(shownAnswer.empty());
  const std::string report = contentsOf("REF.PRN");
  ASSERT_GT(report.size(), 2u);
  EXPECT_EQ(report.substr(0, 2),
            "\x1b"
            "E");
  EXPECT_EQ(report.back(), '\f');
  std::vector<std::string> lines;
  for (std::size_t at = 2; at < report.size() - 1;) {
    const std::size_t end = report.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(report.substr(at, end - at));
    at = end + 2;
  }
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 80u) << line;
  const auto printed = [&](const std::string& label, int slot) {
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& s) { return s.rfind(label + " ", 0) == 0; });
    if (line == lines.end()) return std::string("no line ") + label;
    std::string c = line->substr(22 + 14 * static_cast<std::size_t>(slot - 1), 14);
    return c.erase(0, c.find_first_not_of(' '));
  };
  EXPECT_EQ(printed("BALANCE NOW", 1), "96,881.61");
  EXPECT_EQ(printed("NEXT PAYMENT", 1), "914.74");
  EXPECT_EQ(printed("NEXT PAYMENT", 2), "834.31");
  EXPECT_EQ(printed("MONTHLY SAVING", 2), "+80.43");
  EXPECT_EQ(printed("SAVED IN ALL", 2), "+126,467.40");
  // The blank after 60 keeps a longer number, such as 600, from matching.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& s) {
    return s.rfind("PAYMENTS MADE ON THE FIRST LOAN: 60 ", 0) == 0;
  }));
  EXPECT_TRUE(
      std::any_of(lines.begin(), lines.end(), [&](const std::string& s) { return s.rfind(shownAnswer, 0) == 0; }))
      << "the answer as shown: " << shownAnswer;

  compare(solve + "<F4>C<Tab>REF<Enter>");
  const std::string csv = contentsOf("REF.CSV");
  EXPECT_NE(csv.find("PAYMENTS MADE ON THE FIRST LOAN,60,,,\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("NEXT PAYMENT,914.74,834.31,,\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("MONTHLY SAVING,,+80.43,,\r\n"), std::string::npos) << csv;
  // The CSV drops the separator in 1,000.00, while the PDF keeps it.
  EXPECT_NE(csv.find("WHAT A PAYMENT CAN BUY,THE LARGEST AMOUNT FOR A PAYMENT OF 1000.00:,,,\r\n"), std::string::npos)
      << csv;

  compare(solve + "<F4>D<Tab>REF<Enter>");
  ASSERT_TRUE(fs::exists("REF.PDF")) << messageLine();
  const std::string text = commandOutput("pdftotext -layout REF.PDF - 2>/dev/null");
  EXPECT_NE(text.find("REFINANCING THE FIRST LOAN"), std::string::npos) << text;
  EXPECT_NE(text.find("+80.43"), std::string::npos) << text;
  EXPECT_NE(text.find("THE LARGEST AMOUNT FOR A PAYMENT OF 1,000.00:"), std::string::npos) << text;
}

// Figures from a bisection in Python's decimal over the rounded level payment (the loan model's own tests).
TEST_F(RefinanceScreenTest, WhatAPaymentCanBuyIsTheFigureThatFitsAndTheNextThatDoesNot) {
  // The amount is left at zero because it is the figure being asked for. The rate and the term are
  // what the answer needs.
  enterLoan("360", 6500, 0);
  compare("<F3><PageDown><PageDown><Tab>A<Tab>1000<Enter>");
  EXPECT_EQ(answer(1), "THE LARGEST AMOUNT FOR A PAYMENT OF 1,000.00:");
  // The pair shows that the limit is exact: one cent more of loan takes the rounded payment from
  // 1,000.00 to 1,000.01.
  EXPECT_EQ(answer(2), "  158,211.61            PAYS 1,000.00");
  EXPECT_EQ(answer(3), "  158,211.62            PAYS 1,000.01  (A CENT MORE)");
  EXPECT_EQ(sheet.entry.units(screens::kva001::kAmount), 0) << "the worksheet keeps its own loan";

  enterLoan("360", 10500, 10000000);
  // No F3 this time: the answer follows the loan now in the worksheet, at 10.5 %. The payment of
  // 1,000.00 typed before is still in its field.
  compare("<PageDown><PageDown><Tab>T<Enter>");
  EXPECT_EQ(answer(1), "THE SHORTEST TERM FOR A PAYMENT OF 1,000.00:");
  EXPECT_EQ(answer(2).substr(0, 14), "  239 MONTHS  ");
  EXPECT_EQ(answer(3).substr(0, 14), "  238 MONTHS  ");
  // One month's interest on 100,000.00 at 10.5 % is 875.00, so this payment repays nothing and no
  // term is long enough. The T chosen before still stands.
  compare("<PageDown><PageDown><Tab><Tab>875<Enter>");
  EXPECT_EQ(answer(1), "NOTHING FITS A PAYMENT OF 875.00:");
  EXPECT_NE(answer(2).find("interest alone"), std::string::npos) << answer(2);
}

// The widest figures the loan model gives fit their cells on both pages.
TEST(ComparisonCells, TheWidestFiguresFitTheirCells) {
  loan::ComparisonColumn c;
  c.name = "WIDEST";
  c.loanAmount = c.firstPayment = c.highestPayment = c.costs = 999999999;
  // emplace returns the value it stored, so one line sets both rates to 99.999.
  c.noteRate = c.annualPercentageRate.emplace(99999);
  c.financeCharge = c.totalOfPayments = c.totalInterest = 99999999999;
  c.finalPeriod = 700;
  c.payoffDate = loan::CalendarDate{std::chrono::year{2099}, std::chrono::month{12}, std::chrono::day{31}};
  c.fiveYears = loan::FiveYears{130, 999999999, 99999999999, 99999999, 999999999, 99999999999, 999999999};
  // Negative, because the sign takes a column of its own.
  c.difference = loan::Differences{-999999999, -999999999,   -99999999999, -99999999999, -99999999999,
                                   -700,       -99999999999, -999999999,   -99999999999};
  c.breakEven = 700;
  c.breakEvenDate = c.payoffDate;
  for (const auto& cells : {loanCells(c, false), againstCells(c, false)}) {
    for (const std::string& s : cells) EXPECT_LE(s.size(), static_cast<std::size_t>(l::kCellWidth)) << s;
  }
  // With its separators this would be 999,999,999.99, 14 characters, so they are left out. The
  // smaller amount checked below keeps them.
  EXPECT_EQ(loanCells(c, false)[6], "999999999.99");
  EXPECT_EQ(againstCells(c, false)[3], "-999999999.99");
  EXPECT_EQ(loanCells(c, false)[0], "9,999,999.99");
}

}  // namespace
}  // namespace kv::worksheet::testing
