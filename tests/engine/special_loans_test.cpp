/*
 * Runs loans whose rate or payment changes during the term and compares the schedule with fixed
 * figures. Each test builds a 100,000.00 loan, sets its fields or steps, turns insurance off and
 * calls run() before it reads rows, streams or record fields. Money is in cents and rates in
 * thousandths of a percent, so 10500 is 10.5%.
 */
#include "request_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::Request;
using testing::Row;
namespace rq = request;

// Each rise starts from the payment already rounded to the cent: 978.77 * 1.07 gives 1,047.28,
// while 914.74 * 1.07 * 1.07 would round to 1,047.29.
TEST(GrowingEquity, SevenPercentMoreEveryYearFromPeriod73) {
  Request r = Request::loan('2', "360", 10500, 10000000, 'G');
  r.set(rq::payment, 91474).noInsurance().run();
  EXPECT_EQ(r.row(72).payment, 91474);
  EXPECT_EQ(r.row(73).payment, 97877);
  EXPECT_EQ(r.row(85).payment, 104728);
  EXPECT_EQ(r.row(97).payment, 112059);
  EXPECT_EQ(r.finalPeriod(), 195u);
  // the last period owes 342.45 and its interest, 3.00: the payment of 1,925.38 would overshoot by 1,579.93
  EXPECT_EQ(r.row(195), (Row{34245, 300, 0, 0, 34545}));
  EXPECT_EQ(r.row(194).payment, 192538);
  EXPECT_EQ(r.get(rq::streamCount), 12);
}

TEST(Equal, QualifyingPaymentStepsUpToTheFullPayment) {
  Request r = Request::loan('B', "360", 10500, 10000000, 'E');
  r.set(rq::altRate, 8000).set(rq::altMonths, 13).noInsurance().run();
  // The field keeps the payment at 8%, but rows 1 to 36 pay 875.00, one month's interest on
  // 100,000.00 at 10.5%.
  EXPECT_EQ(r.get(rq::payment), 73376);
  for (std::size_t n : {1u, 12u, 13u, 36u}) EXPECT_EQ(r.row(n).payment, 87500) << n;
  EXPECT_EQ(r.row(37).payment, 91155);
  EXPECT_EQ(r.row(48).payment, 91155);
  EXPECT_EQ(r.row(49).payment, 93252);
  EXPECT_EQ(r.stream(1).count, 36);
  EXPECT_EQ(r.stream(2).count, 12);
  EXPECT_EQ(r.stream(3).count, 312);
  EXPECT_EQ(r.get(rq::altRate), 0) << "the EQUAL terms are used up in the record";
  EXPECT_EQ(r.get(rq::altMonths), 0);
}

TEST(Buydown, BorrowerPaysTheStepPaymentLenderTheNoteRate) {
  Request r = Request::loan('B', "360", 10500, 10000000, 'C');
  r.steps({{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}}).noInsurance().run();
  // Principal follows the note rate, 914.74 - 875.00 = 39.74; the interest shown is what remains
  // of the borrower's 768.91.
  EXPECT_EQ(r.row(1).principal, 3974);
  EXPECT_EQ(r.row(1).interest, 72917);
  EXPECT_EQ(r.row(1).payment, 76891);
  EXPECT_EQ(r.row(13).payment, 84085);
  EXPECT_EQ(r.row(25).payment, 91474);
  // The subsidy is the gap to 914.74 over both steps: 12 * 145.83 + 12 * 73.89 = 2,636.64.
  EXPECT_EQ(r.get(rq::subsidyTotal), 263664);
  EXPECT_EQ(r.get(rq::totalPaid), 32930640);
  EXPECT_EQ(r.stream(1), (Request::StreamRow{12, 1097688}));
  EXPECT_EQ(r.stream(2), (Request::StreamRow{12, 1097688}));
  EXPECT_EQ(r.stream(3).count, 336);
}

TEST(InterestOnlyThenStep, InterestOnlyForTheFirstRow) {
  Request r = Request::loan('B', "360", 10500, 10000000, 'J');
  r.steps({{10500, 60, 60, 'O'}, {10500, 300, 300, 'R'}}).noInsurance().run();
  EXPECT_EQ(r.row(1), (Row{0, 87500, 0, 10000000, 87500}));
  EXPECT_EQ(r.row(60).principal, 0);
  EXPECT_EQ(r.row(61).payment, 94418);
  EXPECT_EQ(r.stream(1).count, 60);
  EXPECT_EQ(r.stream(2).count, 300);
}

TEST(StepRate, EachStepRecastsOrKeepsTheOriginalAmount) {
  Request r = Request::loan('B', "360", 10500, 10000000, 'S');
  r.steps({{8500, 12, 360, 'O'}, {9500, 12, 360, 'R'}, {10500, 336, 336, 'R'}}).noInsurance().run();
  EXPECT_EQ(r.row(1).payment, 76891);
  EXPECT_EQ(r.row(12).payment, 76891);
  EXPECT_EQ(r.row(12).balance, 9924407);
  // 'R' spreads the balance left after row 12, 99,244.07, over 360 months; the original amount
  // would give 840.85, as in the buydown.
  EXPECT_EQ(r.row(13).payment, 83450);
  EXPECT_EQ(r.row(25).payment, 91186);
  EXPECT_EQ(r.finalPeriod(), 360u);
  EXPECT_EQ(r.row(360).balance, 0);
}

TEST(StepRate, StepsNeverWritePastRow700) {
  Request r = Request::loan('B', "360", 1000, 10000000, 'S');
  // The two steps ask for 1,200 rows, more than the table holds.
  r.steps({{1000, 600, 999, 'O'}, {1000, 600, 999, 'R'}}).noInsurance().run();
  EXPECT_LE(r.finalPeriod(), 700u);
  EXPECT_TRUE(isValid(r.bytes(), rq::stepRows.at(1, rq::step_row::rate))) << "the record past the schedule is intact";
}

}  // namespace
}  // namespace kv::engine
