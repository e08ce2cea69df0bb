// Extra payments in the worksheet: KVA001P's rows and their checks, the computation with and without them
// through the engine module, the chart's series of both loans, and the report that names them.
#include "compute_fixture.hpp"
#include "extra_screen.hpp"
#include "loan_file.hpp"
#include "report.hpp"
#include "report_chart_data.hpp"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace kv::worksheet {
namespace {

using namespace testing;
namespace p = screens::kva001p;

// One typed row of extras, with the amount in cents, so 20000 is 200.00. A 0 in a field is how
// these tests write one left blank.
struct Row {
  std::int64_t amount;
  int first, last, every;
};

// The extras as plain figures: amount in cents, first, last, every.
std::vector<std::array<std::int64_t, 4>> figuresOf(const std::vector<ExtraPayment>& extras) {
  std::vector<std::array<std::int64_t, 4>> out;
  for (const ExtraPayment& e : extras) out.push_back({e.amount.units(), e.first, e.last, e.every});
  return out;
}
using Figures = std::vector<std::array<std::int64_t, 4>>;

// Clears the list before writing, so a second call replaces the rows of the first instead of
// adding to them. Row numbers count from 1 and may skip, which leaves blank rows between used
// ones. Nothing is checked here, so rows that checkExtraPaymentRows must refuse can be entered as
// well.
void enterExtras(Worksheet& sheet, std::initializer_list<std::pair<int, Row>> rows) {
  clearExtraPayments(sheet);
  for (const auto& [r, row] : rows) {
    sheet.extraPayments.setUnits(p::amountField(r), row.amount);
    sheet.extraPayments.setUnits(p::firstField(r), row.first);
    sheet.extraPayments.setUnits(p::lastField(r), row.last);
    sheet.extraPayments.setUnits(p::everyField(r), row.every);
  }
}

// Fills in the entry screen without computing anything, which is enough for checking rows and for
// writing loan files. The rate is in thousandths of a percent (10500 is 10.5 %) and the amount in
// cents.
Worksheet loanOnTheEntryScreen(std::int64_t term, std::int64_t amount, bool biweekly = false) {
  Worksheet sheet;
  sheet.entry.setUnits(screens::kva001::kTerm, term);
  sheet.entry.setUnits(screens::kva001::kRate, 10500);
  sheet.entry.setUnits(screens::kva001::kAmount, amount);
  // The boxes are blanked before the biweekly one is marked; in the other order this loop would
  // wipe the X.
  for (int k = 1; k <= box::kCount; ++k) sheet.entry.setField(screens::kva001::boxField(k), " ");
  if (biweekly) sheet.entry.setField(screens::kva001::boxField(box::kBiweekly), "X");
  return sheet;
}

// A set of rows and the refusal expected for it. Without a fault the rows must pass, and row,
// field and message are not looked at. Several cases sit on either side of a limit: on a loan of
// 10000000 an extra of 10000000 passes and 10000001 is refused; with a term of 180, period 181 is
// refused, while a biweekly loan takes period 400 and refuses 701, its limit being 700.
struct RowCase {
  const char* id;
  std::int64_t term;
  bool biweekly;
  std::initializer_list<std::pair<int, Row>> rows;
  std::optional<ExtraFault> fault;
  int row, field;
  const char* message;
};

// clang-format off
const RowCase kRowCases[] = {
    {"blankRowsAreNotUsed", 360, false, {{2, {20000, 13, 0, 1}}, {7, {1000000, 60, 0, 0}}}, std::nullopt, 0, 0, ""},
    {"periodsWithoutAnAmount", 360, false, {{1, {20000, 13, 0, 1}}, {3, {0, 24, 0, 0}}},
     ExtraFault::NoAmount, 3, p::amountField(3), "ROW 3 AMOUNT: PAYS NOTHING: THE AMOUNT MUST NOT BE ZERO"},
    {"moreThanTheLoan", 360, false, {{2, {10000001, 1, 0, 0}}},
     ExtraFault::AboveLoanAmount, 2, p::amountField(2), "ROW 2 AMOUNT: IS MORE THAN THE LOAN AMOUNT"},
    {"theWholeLoanIsAllowed", 360, false, {{1, {10000000, 1, 0, 0}}}, std::nullopt, 0, 0, ""},
    {"noFirstPeriod", 360, false, {{5, {20000, 0, 0, 1}}},
     ExtraFault::FirstPeriodZero, 5, p::firstField(5), "ROW 5 FIRST: STARTS IN PERIOD 0: PERIODS COUNT FROM 1"},
    {"pastTheTerm", 180, false, {{1, {20000, 181, 0, 0}}},
     ExtraFault::StartsAfterLastPeriod, 1, p::firstField(1), "ROW 1 FIRST: STARTS AFTER THE LAST PERIOD, 180"},
    {"biweeklyRunsPastTheTerm", 180, true, {{1, {20000, 400, 0, 0}}}, std::nullopt, 0, 0, ""},
    {"biweeklyStopsAt700", 180, true, {{12, {20000, 701, 0, 0}}},
     ExtraFault::StartsAfterLastPeriod, 12, p::firstField(12), "ROW 12 FIRST: STARTS AFTER THE LAST PERIOD, 700"},
    {"endsBeforeItStarts", 360, false, {{4, {20000, 20, 10, 1}}},
     ExtraFault::EndsBeforeStart, 4, p::lastField(4), "ROW 4 LAST: ENDS BEFORE IT STARTS"},
};
// clang-format on

class ExtraRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ExtraRows, AreCheckedRowByRowAndARefusalNamesTheRowAndTheField) {
  const RowCase& c = GetParam();
  Worksheet sheet = loanOnTheEntryScreen(c.term, 10000000, c.biweekly);
  enterExtras(sheet, c.rows);
  const std::optional<ExtraRowError> error = checkExtraPaymentRows(sheet);
  // Has to be fatal: the checks below dereference both optionals, so they may run only when both
  // hold a value.
  ASSERT_EQ(error.has_value(), c.fault.has_value()) << c.id;
  if (!error) return;
  EXPECT_EQ(error->refusal.fault, *c.fault) << c.id;
  EXPECT_EQ(error->row, c.row) << c.id;
  EXPECT_EQ(error->field, c.field) << c.id;
  EXPECT_EQ(extraRowErrorMessage(sheet, *error), c.message) << c.id;
  // The page is the first fault page plus the numeric value of the fault, so reordering the
  // ExtraFault enumerators also moves their pages.
  EXPECT_EQ(extraFaultPage(*c.fault), kExtraFaultFirstPage + static_cast<int>(*c.fault)) << c.id;
}

// The id becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, ExtraRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& i) { return std::string(i.param.id); });

// A blank EVERY is each period and a blank LAST the payoff, whatever the other holds; LAST = FIRST is once.
TEST(ExtraRowsRead, ABlankStepIsEachPeriodAndABlankLastThePayoff) {
  Worksheet sheet = loanOnTheEntryScreen(360, 10000000);
  enterExtras(sheet, {{1, {20000, 13, 0, 0}}, {3, {5000, 13, 48, 0}}, {4, {100000, 12, 0, 12}}, {5, {300, 7, 7, 0}}});
  // Row 2 was left blank and yields no entry, so row 3 comes second. Rows 3 and 5 both have a
  // blank step: 13 to 48 becomes a step of 1, but 7 to 7 keeps 0 because it is paid once.
  EXPECT_EQ(figuresOf(extraPaymentsOf(sheet)),
            (Figures{{20000, 13, 0, 1}, {5000, 13, 48, 1}, {100000, 12, 0, 12}, {300, 7, 7, 0}}));
}

class ExtraComputation : public ComputeFixture {
 protected:
  // 100,000.00 at 10.5 % over 360 months with the program's premium: 200 in period 13 and 10,000 in period 60
  void computeWithExtras() {
    // The loan goes in before the extras, and both must be on the worksheet before computeLoan
    // runs, as it takes the rows from there.
    enterLoan("360", 10500, 10000000);
    enterExtras(sheet, {{1, {20000, 13, 13, 0}}, {2, {1000000, 60, 60, 0}}});
    ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  }
};

TEST_F(ExtraComputation, PaysThemAndKeepsTheLoanWithoutThemBeside) {
  computeWithExtras();
  const ExtraOutcome& x = sheet.extraOutcome;
  ASSERT_TRUE(x.any());
  EXPECT_EQ(x.extraIn(13), 20000);
  EXPECT_EQ(x.extraIn(60), 1000000);
  EXPECT_EQ(x.extraIn(14), 0);
  // The summary figures hang together: 20000 + 1000000 = 1020000 paid extra, 360 - 263 = 97
  // periods saved, and 22930640 - 15002583 = 7928057 cents of interest saved. A change to one
  // expected value therefore needs its partners changed too.
  const ExtraSummary s = extraSummaryOf(sheet);
  EXPECT_EQ(s.totalExtra, 1020000);
  EXPECT_EQ(s.finalPeriod, 263);
  EXPECT_EQ(s.finalPeriodWithout, 360);
  EXPECT_EQ(s.periodsSaved, 97);
  EXPECT_EQ(s.totalInterest, 15002583);
  EXPECT_EQ(s.totalInterestWithout, 22930640);
  EXPECT_EQ(s.interestSaved, 7928057);
  EXPECT_EQ(finalPeriod(sheet), 263);
  // The regular payment stays at 914.74; extras shorten the loan instead of lowering the payment.
  EXPECT_EQ(sheet.entry.units(screens::kva001::kPayment), 91474);

  // the next computation without rows is a loan without extras again
  clearExtraPayments(sheet);
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  EXPECT_FALSE(sheet.extraOutcome.any());
  EXPECT_EQ(finalPeriod(sheet), 360);
}

TEST_F(ExtraComputation, TheChartDrawsBothLoansAndTheExtraPrincipalOfEachYear) {
  computeWithExtras();
  const ChartSeries with = chartSeriesOf(sheet);
  // Copied into a vector of its own before the worksheet is computed again, so the yearly check
  // further down compares against the balances of the loan with extras.
  const std::vector<std::int64_t> withBalances = with.balances;
  clearExtraPayments(sheet);
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  const ChartSeries without = chartSeriesOf(sheet);

  ASSERT_TRUE(with.extras);
  EXPECT_FALSE(without.extras);
  EXPECT_EQ(with.balances.size(), 263u);
  // The comparison series kept beside the loan with extras must equal, period by period, what a
  // separate computation without rows produces.
  EXPECT_EQ(with.balancesWithout, without.balances) << "the dashed line is the loan computed without them";
  EXPECT_EQ(chartPeriods(with), 360) << "the years axis spans the longer loan";
  // 263 periods make 21 full years (252 periods) and 11 periods of a 22nd, which still gets its
  // own entry.
  EXPECT_EQ(with.years.size(), 22u);
  // Entries are indexed by year - 1. Period 60 is the last one of year 5, so it also tests that
  // the year's end is not counted into year 6.
  EXPECT_EQ(with.years[1].extra, 20000) << "year 2 holds period 13";
  EXPECT_EQ(with.years[4].extra, 1000000) << "year 5 holds period 60";
  // The start value is a 64-bit zero because std::accumulate sums in the type of its start value;
  // a plain 0 would add up in int.
  const std::int64_t extra = std::accumulate(with.years.begin(), with.years.end(), std::int64_t{0},
                                             [](std::int64_t a, const YearSums& y) { return a + y.extra; });
  EXPECT_EQ(extra, with.totalExtra);
  // each year's principal and extra principal are what its balance fell by
  std::int64_t before = with.loanAmount;
  for (const YearSums& y : with.years) {
    // Index of the year's closing balance, counted from 0: year 1 gives 12 - 1 = 11. Year 22 would
    // give 264, past the end, so it is capped at 263 and gives 262, the final balance.
    const auto last = static_cast<std::size_t>(std::min<int>(y.year * 12, 263) - 1);
    EXPECT_EQ(before - withBalances[last], y.principal + y.extra) << "year " << y.year;
    // This year's closing balance is the next year's opening one; the first year opens with the
    // loan amount.
    before = withBalances[last];
  }
  for (const YearSums& y : without.years) EXPECT_EQ(y.extra, 0);
  EXPECT_EQ(with.periodsSaved, 97);
  EXPECT_EQ(with.interestSaved, 7928057);
}

TEST_F(ExtraComputation, TheReportNamesTheExtrasAndPrintsTheirColumn) {
  computeWithExtras();
  // Date and time are passed in as fixed text, so the report does not depend on the clock.
  const std::string bytes = reportBytes(sheet, program.settings, "01/01/27", "10:00:00");
  // The lines are searched for with their exact spacing, so a change of column width fails here
  // too. In period 13 the payment column leaves the extra out: 44.12 + 870.62 = 914.74, while the
  // balance falls by 44.12 + 200.00, from 99,499.48 to 99,255.36.
  for (const char* line :
       {"         Extra payments: 200.00 in period 13", "                         10,000.00 in period 60",
        "           Final period:            263           360            97",
        "         Total interest:     150,025.83    229,306.40     79,280.57",
        "            PRINCIPAL      INTEREST       PAYMENT        EXTRA        BALANCE   \r\n",
        "    13.         44.12        870.62        914.74       200.00      99,255.36   \r\n"})
    EXPECT_NE(bytes.find(line), std::string::npos) << line;

  clearExtraPayments(sheet);
  ASSERT_EQ(computeLoan(program), ComputeOutcome::Computed);
  const std::string plain = reportBytes(sheet, program.settings, "01/01/27", "10:00:00");
  EXPECT_EQ(plain.find("EXTRA"), std::string::npos);
  EXPECT_EQ(plain.find("Extra payments"), std::string::npos);
}

TEST(ExtraLoanFile, TheRowsGoIntoXtraAndComeBackWhereTheyWere) {
  Worksheet sheet = loanOnTheEntryScreen(360, 10000000);
  enterExtras(sheet, {{1, {20000, 13, 0, 1}}, {4, {1000000, 60, 60, 0}}});
  const LoanFile file = loanFileOf(sheet);
  ASSERT_EQ(file.fields.size(), 1u);
  EXPECT_EQ(file.fields[0].tag, kExtrasTag);
  // A row takes 18 digits: nine for the amount and three each for first, last and every. Row 1
  // reads 000020000, 013, 000, 001. Rows 2 and 3 are 36 zeros that keep row 4 in its place, and
  // nothing is written after the last used row.
  EXPECT_EQ(file.fields[0].data, "000020000013000001" + std::string(36, '0') + "001000000060060000")
      << "rows 1 to 4, the blank ones between kept";
  const std::string bytes = loanFileBytes(file);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xC8\0\0\0", 4)) << "version 2.00";

  LoanFile read;
  const auto span = std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  ASSERT_EQ(parseLoanFile(span, &read).kind, LoanFileFault::Kind::None);
  Worksheet back = loanOnTheEntryScreen(360, 10000000);
  enterExtras(back, {{9, {500, 1, 0, 0}}});  // what the worksheet held before the retrieve goes
  applyLoanFile(back, read);
  EXPECT_EQ(figuresOf(extraPaymentsOf(back)), (Figures{{20000, 13, 0, 1}, {1000000, 60, 60, 0}}));
  EXPECT_EQ(back.extraPayments.units(p::amountField(4)), 1000000) << "each row where it was typed";
  EXPECT_EQ(back.extraPayments.units(p::amountField(9)), 0);

  // a row written before with neither LAST nor EVERY was paid once: it comes back with LAST = FIRST, and a row
  // to the payoff each period is written with its step, so that no file holds that form again
  LoanFile old = file;
  // 001000000, 060, 000, 000 is 10,000.00 from period 60 with neither last nor step. Two zeros
  // mean something else in a file than on the screen: read from a file they are one payment, typed
  // they are a payment each period to the payoff. That is why the writer below turns the typed
  // form into a step of 001.
  old.fields[0].data = "001000000060000000";
  applyLoanFile(back, old);
  EXPECT_EQ(figuresOf(extraPaymentsOf(back)), (Figures{{1000000, 60, 60, 0}}));
  enterExtras(back, {{1, {20000, 13, 0, 0}}});
  EXPECT_EQ(loanFileOf(back).fields[0].data, "000020000013000001");

  // a loan without rows writes no field: a 1.00 file, which clears the rows of the worksheet it is read into
  clearExtraPayments(sheet);
  EXPECT_TRUE(loanFileOf(sheet).fields.empty());
  applyLoanFile(back, loanFileOf(sheet));
  EXPECT_TRUE(extraPaymentsOf(back).empty());
}

TEST(ExtraLoanFile, ADamagedXtraFieldIsRefusedAsADamagedFile) {
  Worksheet sheet = loanOnTheEntryScreen(360, 10000000);
  enterExtras(sheet, {{1, {20000, 13, 0, 1}}});
  LoanFile file = loanFileOf(sheet);
  struct Case {
    const char* id;
    std::string data;
    int field;
  };
  // Field 0 means the data as a whole is wrong: 17 characters are no whole row, and 13 rows are
  // one more than the limit of 12. Otherwise the fault names the input field of the bad character,
  // so a blank ending the second row points to that row's step.
  const Case cases[] = {
      {"notWholeRows", "00002000001300000", 0},
      {"thirteenRows", std::string(13 * 18, '0'), 0},
      {"amountNotDigits", "00002000x013000001", p::amountField(1)},
      {"secondRowsStep",
       "000020000013000001"
       "00002000001300000 ",
       p::everyField(2)},
  };
  for (const Case& c : cases) {
    // Only the data is replaced, and loanFileBytes writes a matching length around it. The file's
    // structure stays intact, so the fault is of kind Field and not Fields.
    file.fields[0].data = c.data;
    const std::string bytes = loanFileBytes(file);
    const LoanFileFault fault =
        loanFileFault(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(fault.kind, LoanFileFault::Kind::Field) << c.id;
    EXPECT_EQ(fault.screenCode, 'P') << c.id;
    EXPECT_EQ(fault.field, c.field) << c.id;
  }
}

}  // namespace
}  // namespace kv::worksheet
