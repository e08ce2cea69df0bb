// A computed loan read once into its outcome, and the loan officer's question on it: a 30-year loan at 6.5 %
// with no points against a 15-year loan at 5.75 % with 2,000.00 of points, side by side and year by year.
#include "loan/compare.hpp"
#include "loan/loan_outcome.hpp"
#include "loan/yearly.hpp"

#include "loan/break_even.hpp"
#include "loan/calculation_types.hpp"
#include "loan/engine_call.hpp"
#include "loan/request_fill.hpp"
#include "loan/settlement.hpp"

#include "request_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace kv::loan {
namespace {

LoanOutcome computed(const LoanTerms& terms) {
  ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  std::array<unsigned char, engine::request::kSize> request{};
  fillRequest(terms, request);
  Money payment = terms.payment;
  char mark = ' ';
  const ComputeOutcome outcome = settlePayment(
      request, loanTypeFields(terms.types).type(), PaymentState{payment, mark},
      [](unsigned char* r) { callEngineModule(r); }, [] { return PaymentChoice::Calculated; }, settlementCodes(terms));
  EXPECT_EQ(outcome, ComputeOutcome::Computed);
  return loanOutcomeOf(request, terms, ExtraOutcome{});
}

LoanTerms loan(std::int64_t months, std::int64_t rate, std::int64_t points = 0) {
  LoanTerms t;
  t.loanAmount = Money::fromUnits(30000000);
  t.termMonths = Months::fromUnits(months);
  t.noteRate = Rate::fromUnits(rate);
  t.insurance = Insurance{' ', {}};  // no premium, so the figures are the spreadsheet's
  if (points != 0) t.dates = LoanDates{"010127", "030127", points};
  return t;
}

TEST(Outcome, TheScheduleTotalsAndDatesReadOnce) {
  const LoanOutcome o = computed(loan(180, 5750, 200000));
  ASSERT_EQ(o.finalPeriod(), 180);
  EXPECT_EQ(o.costs, 200000);
  EXPECT_EQ(o.periods[0].payment, 249123);   // PMT(5.75 % / 12, 180, 300,000.00) rounded: 2,491.23
  EXPECT_EQ(o.periods[0].interest, 143750);  // 300,000.00 x 0.0575 / 12
  EXPECT_EQ(o.periods.back().balance, 0);
  ASSERT_TRUE(o.periods[0].due.has_value());
  EXPECT_EQ(isoDate(*o.periods.back().due), "2042-02-01");
  EXPECT_EQ(o.disclosure.amountFinanced, 29800000);
  std::int64_t interest = 0;
  for (const PeriodFigures& p : o.periods) interest += p.interest;
  EXPECT_EQ(o.totalInterest, interest);
}

TEST(Outcome, ThirtyYearsWithoutPointsAgainstFifteenWithThem) {
  const LoanOutcome thirty = computed(loan(360, 6500)), fifteen = computed(loan(180, 5750, 200000));
  const Comparison c = std::get<Comparison>(compareLoans({{"30 YEARS", thirty}, {"15 YEARS", fifteen}}));
  const ComparisonColumn& a = c.columns[0];
  const ComparisonColumn& b = c.columns[1];
  EXPECT_EQ(a.firstPayment, 189620);  // PMT(6.5 % / 12, 360, 300,000.00): 1,896.20
  EXPECT_EQ(b.difference->firstPayment, 249123 - 189620);
  EXPECT_EQ(a.fiveYears.payments, 60);
  EXPECT_EQ(a.fiveYears.principal + a.fiveYears.balance, 30000000);
  EXPECT_EQ(b.fiveYears.paid, b.fiveYears.principal + b.fiveYears.interest + 200000);
  // the interest is what was paid beyond the amount: 360 x 1,896.20 - 300,000.00 and 180 x 2,491.23 - 300,000.00
  EXPECT_EQ(a.totalInterest, 38263200);
  EXPECT_EQ(b.totalInterest, 14842140);
  EXPECT_EQ(b.difference->totalInterest, 14842140 - 38263200);
  // Worked in Python's decimal, each month's interest on the balance rounded half up: through period 9 the
  // 30-year loan has cost 14,571.44 and the 15-year one 14,753.68 with its points, through period 10 16,182.93
  // against 16,144.86
  ASSERT_TRUE(b.breakEven.has_value());
  EXPECT_EQ(*b.breakEven, 10);
  const std::vector<std::int64_t> base = costToDate(thirty, 0), other = costToDate(fifteen, 200000);
  const auto k = static_cast<std::size_t>(*b.breakEven);
  EXPECT_LT(other[k], base[k]);
  EXPECT_GE(other[k - 1], base[k - 1]);
  EXPECT_EQ(isoDate(*b.breakEvenDate), isoDate(*fifteen.periods[k - 1].due));
}

TEST(Outcome, YearByYearAddsUpToTheLoan) {
  const LoanOutcome o = computed(loan(360, 6500));
  const YearlySummary s = yearlySummaryOf(o);
  ASSERT_EQ(s.years.size(), 30u);
  std::int64_t interest = 0;
  for (const YearFigures& y : s.years) interest += y.interest;
  EXPECT_EQ(interest, o.totalInterest);
  EXPECT_EQ(s.years.back().principalToDate, 30000000);
  EXPECT_EQ(s.years[0].balance, o.periods[11].balance);
}

}  // namespace
}  // namespace kv::loan
