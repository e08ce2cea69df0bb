/*
 * Checks adjustable-rate loans end to end on the request record. A test fills a record, through
 * adjustable() for a plain loan or with explicit step rows for a step loan, and calls run(). It
 * then reads the schedule rows, step rows, stream rows and returned figures from that same record,
 * so each override has to be set before run(). Rates are in thousandths of a percent and amounts
 * in cents. The later tests put the projected change inside, at the start of, or past the end of a
 * loan's steps.
 */
#include "request_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::engine {
namespace {

using testing::Request;
using testing::Row;
namespace rq = request;
namespace st = rq::step_row;

struct Terms {
  // By default the rate climbs from 7.000 % to 9.000 % under the 2.000-point cap, then by the
  // remaining point to the projected 10.000 %.
  std::int64_t note = 7000, payment = 66530, projected = 10000, increaseCap = 2000, maxRate = 12000, minRate = 5000;
  // These are period numbers counted from 1. The payment changes one period after the rate, so
  // period 12 is charged the new rate against the old payment.
  std::int64_t firstRateChange = 12, rateFrequency = 12, firstPaymentChange = 13, paymentFrequency = 12;
  // Zero in maxPaymentChange sets no limit: the default loan goes from 665.30 to 803.27 in one
  // change. The payment cap is in thousandths of a percent, but the balance limit is a whole
  // percentage of the loan amount.
  std::int64_t maxPaymentChange = 0, maxBalance = 0, decreaseCap = 0;
};

// Builds a 100,000.00 loan over 360 months and returns it before it is run, so a test can still
// replace the term or the plan. Type 'B' makes it bi-weekly.
Request adjustable(const Terms& t, char type = ' ', char code = '2') {
  Request r = Request::loan(code, "360", t.note, 10000000, type);
  r.set(rq::payment, t.payment).noInsurance().setText(rq::adjustableFlag, "X");
  r.set(rq::altRate, t.projected).set(rq::altMonths, t.firstRateChange);
  r.set(rq::armRateIncreaseCap, t.increaseCap).set(rq::armMaxRate, t.maxRate).set(rq::armMinRate, t.minRate);
  r.set(rq::armRateFrequency, t.rateFrequency).set(rq::armFirstPaymentChange, t.firstPaymentChange);
  r.set(rq::armPaymentFrequency, t.paymentFrequency).set(rq::armMaxPaymentChange, t.maxPaymentChange);
  r.set(rq::armMaxBalance, t.maxBalance).set(rq::armRateDecreaseCap, t.decreaseCap);
  return r;
}

// The defaulted comparison lets one EXPECT_EQ check a whole step row. An unused row reads back as
// {0, 0, 0, ' '}.
struct Step {
  std::int64_t rate, months, amort;
  char basis;
  friend bool operator==(const Step&, const Step&) = default;
};

// Rows count from 1, as do the schedule and stream rows.
Step stepRow(const Request& r, std::size_t k) {
  return Step{r.get(rq::stepRows.at(k, st::rate)), r.get(rq::stepRows.at(k, st::rateMonths)),
              r.get(rq::stepRows.at(k, st::amortMonths)), r.text(rq::stepRows.at(k, st::basis))[0]};
}

// the monthly interest on a balance at a rate, in cents: the rate in force shows through it
std::int64_t interestAt(std::int64_t balance, std::int64_t rate) { return (balance * rate + 600000) / 1200000; }

TEST(Adjustable, RisesByTheCapToTheProjectedRate) {
  Request r = adjustable(Terms{});
  r.run();
  EXPECT_EQ(r.row(11).interest, interestAt(r.row(10).balance, 7000));
  // Interest at 9.000 % on 99,071.59 is 743.04. The old payment of 665.30 falls 77.74 short, and
  // that shortfall is added to the balance.
  EXPECT_EQ(r.row(12), (Row{-7774, 74304, 0, 9914933, 66530}));
  // The balance of 99,149.33 is spread at 9.000 % over the 348 periods left.
  EXPECT_EQ(r.row(13).payment, 80327);
  EXPECT_EQ(r.row(24).interest, interestAt(r.row(23).balance, 10000));
  EXPECT_EQ(r.row(25).payment, 87451);
  EXPECT_EQ(r.row(100).payment, 87451);
  // The months of the three rows add up to the term, 11 + 12 + 337 = 360, and each amortization is
  // what remains when its row starts: 360, 349, 337.
  EXPECT_EQ(stepRow(r, 1), (Step{7000, 11, 360, ' '}));
  EXPECT_EQ(stepRow(r, 2), (Step{9000, 12, 349, 'R'}));
  EXPECT_EQ(stepRow(r, 3), (Step{10000, 337, 337, 'R'}));
  EXPECT_EQ(r.get(rq::streamCount), 3);
  EXPECT_EQ(r.get(rq::noteRate), 7000) << "the note rate comes back as sent";
  EXPECT_EQ(r.text(rq::termMonths), "360");
  EXPECT_EQ(r.get(rq::loanAmount), 10000000);
}

TEST(Adjustable, ZeroMaximumRateTakesTheFirstCeiling) {
  Terms t;
  t.maxRate = 0;
  Request r = adjustable(t);
  r.run();
  // The ceiling comes from the first capped change, 7000 + 2000, and is written back to the
  // record. It holds the rate below the projected 10000.
  EXPECT_EQ(r.get(rq::armMaxRate), 9000);
  EXPECT_EQ(r.row(24).interest, interestAt(r.row(23).balance, 9000));
  EXPECT_EQ(r.row(200).interest, interestAt(r.row(199).balance, 9000));
  EXPECT_EQ(stepRow(r, 3).rate, 0) << "no second change";
}

TEST(Adjustable, PaymentCapAndMaximumBalance) {
  Terms t;
  t.projected = 12000;
  t.increaseCap = 5000;
  t.maxPaymentChange = 7500;
  t.maxBalance = 110;
  Request r = adjustable(t);
  r.run();
  // Each payment is the one before plus 7.5 %, rounded to the cent: 66530 x 1.075 = 71519.75, so
  // 71520.
  const std::int64_t capped[] = {66530, 71520, 76884, 82650, 88849};
  for (std::size_t y = 0; y < 5; ++y) EXPECT_EQ(r.row(1 + 12 * y).payment, capped[y]) << "year " << y + 1;
  EXPECT_LT(r.get(rq::highestBalance), 11000000);
  // the period whose balance would pass 110,000.00 takes the full payment, fixed from then on
  std::size_t fixedFrom = 0;
  // The fifth payment starts in period 49 and the next yearly change is due in 61, so a different
  // payment between 50 and 60 can come from the balance limit alone.
  for (std::size_t n = 50; n <= 60 && fixedFrom == 0; ++n)
    if (r.row(n).payment != 88849) fixedFrom = n;
  ASSERT_GT(fixedFrom, 0u);
  EXPECT_GT(r.row(fixedFrom).payment, 88849);
  const std::size_t last = r.finalPeriod();
  // The last period is left out because it pays whatever is still owed.
  for (std::size_t n = fixedFrom; n < last; ++n) ASSERT_EQ(r.row(n).payment, r.row(fixedFrom).payment) << n;
  EXPECT_EQ(r.row(last).balance, 0);
}

TEST(Adjustable, Balance125PercentStopsNegativeAmortization) {
  Terms t;
  t.projected = 18000;
  t.increaseCap = 6000;
  t.maxRate = 18000;
  t.maxPaymentChange = 1000;
  t.maxBalance = 125;
  Request r = adjustable(t);
  r.run();
  EXPECT_LE(r.get(rq::highestBalance), 12500000);
  // The balance must rise above the amount lent, or the limit would never have been put to the
  // test.
  EXPECT_GT(r.get(rq::highestBalance), 10000000);
  EXPECT_EQ(r.row(r.finalPeriod()).balance, 0);
}

TEST(Adjustable, ChangeUnderOneDollarKeepsThePayment) {
  // no rate movement: the recomputed payment differs from 665.30 by cents only
  Terms t;
  // With the projected rate equal to the note rate, only the payment sent, 666.00, differs from
  // the computed one.
  t.projected = 7000;
  t.payment = 66600;
  Request r = adjustable(t);
  r.run();
  EXPECT_EQ(r.row(13).payment, 66600);
  // one payment to the end; the last, which pays what is owed, stands alone
  EXPECT_EQ(r.stream(1).count, static_cast<std::int64_t>(r.finalPeriod()) - 1);
  EXPECT_EQ(r.get(rq::streamCount), 2);
}

TEST(Adjustable, DownwardPathFallsByTheDecreaseCapToTheFloor) {
  Terms t;
  t.note = 10000;
  t.payment = 87757;
  t.projected = 4000;
  t.decreaseCap = 2000;
  // The floor lies above the projected 4.000 %, so the path 10000, 8000, 6000 stops there.
  t.minRate = 6000;
  Request r = adjustable(t);
  r.run();
  EXPECT_EQ(stepRow(r, 2).rate, 8000);
  EXPECT_EQ(stepRow(r, 3).rate, 6000);
  EXPECT_EQ(stepRow(r, 4).rate, 0) << "the floor ends the path";
  EXPECT_EQ(r.row(40).interest, interestAt(r.row(39).balance, 6000));
}

TEST(Adjustable, DownwardPathStartingAtTheMaximumRateStillFalls) {
  Terms t;
  t.note = 10000;
  t.payment = 87757;
  t.projected = 5000;
  t.decreaseCap = 1000;
  // The ceiling equals the note rate. It must not count as the end of a path that leads down: five
  // falls of 1000 reach 5000 in row 6.
  t.maxRate = 10000;
  t.minRate = 0;
  Request r = adjustable(t);
  r.run();
  EXPECT_EQ(stepRow(r, 2).rate, 9000);
  EXPECT_EQ(stepRow(r, 6).rate, 5000);
  EXPECT_EQ(stepRow(r, 7).rate, 0) << "the projected rate ends the path";
}

TEST(Adjustable, ThreeYearDefermentKeepsItsBalloonThroughThePaymentChanges) {
  Terms t;
  Request r = adjustable(t, ' ', 'B');
  r.setText(rq::planCode, "S3").run();
  // The balloon falls 36 periods before the end of the 360-month term.
  EXPECT_EQ(r.text(rq::balloonMonths), "324");
  EXPECT_EQ(r.finalPeriod(), 324u);
  EXPECT_EQ(r.row(324).balance, 0);
}

TEST(Adjustable, ADeferringRecastOfAShortLoanRunsItsRowsOnPastTheTerm) {
  // 0.01 a month carries the balance up to the payment change in period 13, where plan S3's deferral of 36
  // periods meets the 6 left and the schedule runs on to period 30: those rows are computed like any other
  Terms t;
  t.payment = 1;
  t.maxBalance = 125;
  Request r = adjustable(t);
  r.setText(rq::termMonths, "018").setText(rq::planCode, "S3").run();
  EXPECT_EQ(r.text(rq::balloonMonths), "030");
  EXPECT_EQ(r.finalPeriod(), 30u);
  EXPECT_EQ(r.row(18), (Row{445225, 64228, 0, 8118530, 509453}));
  EXPECT_EQ(r.row(19), (Row{448564, 60889, 0, 7669966, 509453}));
  // The interest is still at 9.000 %: 2995066 x 9000 / 1200000 rounds to 22463. The payment is
  // that plus the whole balance.
  EXPECT_EQ(r.row(30), (Row{2995066, 22463, 0, 0, 3017529}));
  // Twelve payments of 0.01, seventeen of 5,094.53 and the last of 30,175.29 make 116,782.42.
  EXPECT_EQ(r.get(rq::totalPaid), 11678242);
}

TEST(Adjustable, BiweeklyReturnsTheNumberOfPayments) {
  Terms t;
  Request r = adjustable(t, 'B', 'B');
  r.run();
  // The term field is sent as 360 months and comes back holding the count of bi-weekly payments.
  const std::int64_t payments = std::stoll(std::string(r.text(rq::termMonths)));
  EXPECT_GT(payments, 360);
  // Thirty years hold about 780 fortnights, so a count under 700 means the loan is paid off early.
  EXPECT_LT(payments, 700);
  // Interest runs for 14 days of a 365-day year, rounded to the cent: 268.49 in the first period.
  EXPECT_EQ(r.row(1).interest, (10000000LL * 7000 * 14 / 365 + 50000) / 100000);
  EXPECT_EQ(r.row(r.finalPeriod()).balance, 0);
  EXPECT_GT(r.get(rq::streamCount), 1);
}

// Every rate-path row, step row and stream row in use holds periods: a change after the last period of the term
// has none left and changes nothing.
void expectNoEmptyRows(const Request& r, const char* id) {
  for (std::size_t k = 1; k <= rq::stepRows.count; ++k) {
    // A zero rate marks the end of the rows in use.
    if (stepRow(r, k).rate == 0) break;
    EXPECT_GT(stepRow(r, k).months, 0) << id << " step row " << k;
  }
  for (std::size_t k = 1; k <= static_cast<std::size_t>(r.get(rq::streamCount)); ++k)
    EXPECT_GT(r.stream(k).count, 0) << id << " stream row " << k;
}

// The id becomes part of the test name, so it may hold only letters and digits.
struct LateChange {
  const char* id;
  char type;
  const char* term;
  std::int64_t firstRateChange, rateFrequency, firstPaymentChange, paymentFrequency;
};

class ChangeAfterTheTerm : public ::testing::TestWithParam<LateChange> {};

TEST_P(ChangeAfterTheTerm, ChangesNothing) {
  const LateChange& c = GetParam();
  Terms t;
  // The projection is twice the note rate, so the path needs four changes (9000, 11000, 13000,
  // 14000) and has many chances to run past a short term.
  t.projected = 14000;
  t.maxRate = 14000;
  t.firstRateChange = c.firstRateChange;
  t.rateFrequency = c.rateFrequency;
  t.firstPaymentChange = c.firstPaymentChange;
  t.paymentFrequency = c.paymentFrequency;
  Request r = adjustable(t, c.type, 'B');
  r.setText(rq::termMonths, c.term).run();
  expectNoEmptyRows(r, c.id);
  const std::size_t last = r.finalPeriod();
  EXPECT_EQ(r.row(last).balance, 0) << c.id;
  for (std::size_t n = 1; n <= last; ++n) ASSERT_GT(r.row(n).payment, 0) << c.id << " period " << n;
}

// In the monthly case the rate moves within the term, but the payment change at 61 falls one
// period past its end.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeAfterTheTerm,
                         // 24 months are 48 bi-weekly payments; the projection still runs at periods 60, 72, ...
                         ::testing::Values(LateChange{"biweekly24", 'B', "024", 36, 12, 37, 6},
                                           LateChange{"biweekly60", 'B', "060", 60, 12, 61, 12},
                                           LateChange{"monthly60PaymentAt61", ' ', "060", 12, 12, 61, 12}),
                         [](const auto& i) { return std::string(i.param.id); });

struct StepThenAdjust {
  const char* id;
  char type;
};

class StepLoanMadeAdjustable : public ::testing::TestWithParam<StepThenAdjust> {};

TEST_P(StepLoanMadeAdjustable, StepsCutAtTheFirstChange) {
  const auto& c = GetParam();
  Request r = Request::loan('B', "360", 10500, 10000000, c.type);
  r.steps({{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}}).noInsurance();
  r.setText(rq::adjustableFlag, "X").set(rq::altRate, 11000).set(rq::altMonths, 19).run();
  EXPECT_EQ(stepRow(r, 1).months, 12) << c.id;
  // The change at period 19 leaves 18 periods to the old steps: 12 in the first and 6 of the
  // second. The adjustable row takes the other 342, and the third step is cleared.
  EXPECT_EQ(stepRow(r, 2).months, 6) << c.id;
  EXPECT_EQ(stepRow(r, 3), (Step{11000, 342, 342, 'R'})) << c.id;
  EXPECT_EQ(stepRow(r, 4), (Step{0, 0, 0, ' '})) << c.id;
  EXPECT_EQ(r.text(rq::adjustableFlag), "X");
  EXPECT_EQ(r.row(r.finalPeriod()).balance, 0) << c.id;
  EXPECT_NE(r.row(19).payment, r.row(18).payment) << c.id;
}

// The instantiation covers each TEST_P of the suite, including those defined below it.
INSTANTIATE_TEST_SUITE_P(Types, StepLoanMadeAdjustable,
                         ::testing::Values(StepThenAdjust{"step", 'S'}, StepThenAdjust{"buydown", 'C'},
                                           StepThenAdjust{"interestOnlyThenStep", 'J'}),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_P(StepLoanMadeAdjustable, FirstChangeAfterTheTermLeavesTheStepsAlone) {
  const auto& c = GetParam();
  const auto loan = [&](const char* flag) {
    Request r = Request::loan('A', "084", 10500, 10000000, c.type);
    r.steps({{8500, 12, 360, 'O'}, {9500, 24, 360, 'R'}, {10500, 48, 360, 'R'}}).noInsurance();
    // The steps fill the 84 months (12 + 24 + 48), so a change at period 120 finds nothing to
    // replace.
    r.setText(rq::adjustableFlag, flag).set(rq::altRate, 11000).set(rq::altMonths, 120).run();
    return r;
  };
  const Request adjustable = loan("X");
  Request same = loan(" ");
  EXPECT_EQ(adjustable.text(rq::adjustableFlag), "X") << c.id;
  // The flag is set after the run, so it cannot affect the calculation and merely removes the one
  // expected difference between the records.
  same.setText(rq::adjustableFlag, "X");
  EXPECT_TRUE(std::equal(adjustable.bytes().begin(), adjustable.bytes().end(), same.bytes().begin()))
      << c.id << ": the record differs from the same loan without the projection";
  expectNoEmptyRows(adjustable, c.id);
}

TEST_P(StepLoanMadeAdjustable, FirstChangeAtTheFirstPeriodReplacesTheSteps) {
  const auto& c = GetParam();
  Request r = Request::loan('A', "360", 10500, 10000000, c.type);
  r.steps({{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}}).noInsurance();
  r.setText(rq::adjustableFlag, "X").set(rq::altRate, 11000).set(rq::altMonths, 1).run();
  EXPECT_EQ(stepRow(r, 1), (Step{11000, 360, 360, 'R'})) << c.id;
  EXPECT_EQ(stepRow(r, 2), (Step{0, 0, 0, ' '})) << c.id;
  expectNoEmptyRows(r, c.id);
  // The final payment may differ by some cents and form a stream row of its own, which leaves 359
  // in the first.
  EXPECT_GE(r.stream(1).count, 359) << c.id << ": the periods are paid from the first row on";
  EXPECT_GT(r.get(rq::annualPercentageRate), 0) << c.id;
}

// The adjustable row replaces the interest-only row: no interest-only period is left, the loan is the step loan.
TEST(StepLoanMadeAdjustable, InterestOnlyThenStepChangedAtTheFirstPeriodIsTheStepLoan) {
  const auto loan = [](char type) {
    Request r = Request::loan('A', "120", 6000, 10000000, type);
    r.steps({{6000, 60, 60, 'R'}, {6000, 360, 360, 'R'}}).noInsurance();
    r.setText(rq::adjustableFlag, "X").set(rq::altRate, 8000).set(rq::altMonths, 1).run();
    return r;
  };
  const Request j = loan('J');
  Request s = loan('S');
  EXPECT_EQ(j.row(1).interest, interestAt(10000000, 8000)) << "the projected rate from the first period";
  EXPECT_NE(j.row(1).principal, 0);
  EXPECT_EQ(j.row(120).balance, 0);
  // The loan type is the one byte allowed to differ, so it is evened out before the comparison.
  writeChar(s.bytes(), rq::loanType, 'J');
  for (std::size_t at = 0; at < s.bytes().size(); ++at)
    ASSERT_EQ(j.bytes()[at], s.bytes()[at]) << "the record differs from the step loan's at byte " << at;
}

// A change at period 25 comes right after 12 + 12 periods. The third step has to be replaced
// whole, with no row of zero months left before the 336 adjustable ones.
TEST(StepLoanMadeAdjustable, CutExactlyAtAStepBoundaryLeavesNoEmptyStep) {
  Request r = Request::loan('B', "360", 10500, 10000000, 'S');
  r.steps({{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}}).noInsurance();
  r.setText(rq::adjustableFlag, "X").set(rq::altRate, 11000).set(rq::altMonths, 25).run();
  EXPECT_EQ(stepRow(r, 2).months, 12);
  EXPECT_EQ(stepRow(r, 3), (Step{11000, 336, 336, 'R'}));
  for (std::size_t k = 1; k <= 3; ++k) EXPECT_GT(r.stream(k).count, 0) << k;
}

}  // namespace
}  // namespace kv::engine
