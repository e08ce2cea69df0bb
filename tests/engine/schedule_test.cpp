#include "request_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::Request;
using testing::Row;
namespace rq = request;
namespace ir = rq::insurance_row;

// 100,000.00 at 10.500 % over 360 with the payment 914.74, as the worked figures use it
Request standard(char basis = 'F') {
  Request r = Request::loan('2', "360", 10500, 10000000);
  // The basis is one character but the field is written as text, so it goes through a string of
  // length 1.
  r.set(rq::payment, 91474).setText(rq::insuranceBasis, std::string(1, basis));
  return r;
}

std::int64_t insuranceOf(const Request& r, std::size_t n) { return r.row(n).insurance; }

TEST(Schedule, BasisFWithTheDefaultInsuranceRow) {
  Request r = standard('F');
  r.run();
  // Interest is 10000000 x 0.105 / 12 = 87500, principal is 91474 - 87500 = 3974, and the balance
  // drops by that principal. The payment column leaves out the premium of 2079.
  EXPECT_EQ(r.row(1), (Row{3974, 87500, 2079, 9996026, 91474}));
  for (std::size_t n = 1; n <= 12; ++n) EXPECT_EQ(insuranceOf(r, n), 2079) << n;
  // The premium stays level for twelve rows and is then set anew from the lower balance, so it
  // steps down at row 13.
  for (std::size_t n = 13; n <= 24; ++n) EXPECT_EQ(insuranceOf(r, n), 2068) << n;
  EXPECT_EQ(r.row(360), (Row{90443, 1031, 119, 0, 91474}));
  EXPECT_EQ(r.finalPeriod(), 360u);
  // 360 x 91474. Premiums are not in this total; they are summed in totalInsurance.
  EXPECT_EQ(r.get(rq::totalPaid), 32930640);
  EXPECT_EQ(r.get(rq::totalInsurance), 545952);
  EXPECT_EQ(r.get(rq::streamCount), 1);
  EXPECT_EQ(r.stream(1), (Request::StreamRow{360, 33476592}));
  EXPECT_EQ(r.stream(2), (Request::StreamRow{0, 0}));
  EXPECT_EQ(r.row(361), (Row{0, 0, 0, 0, 0}));
}

TEST(Schedule, TwoInsuranceRowsStartASecondStreamRow) {
  Request r = standard('F');
  // Premium rates are in thousandths of a percent: 0.500 % for 120 months, then 0.250 % for the
  // other 240.
  r.set(rq::insuranceRates.at(1, ir::rate), 5000).set(rq::insuranceRates.at(1, ir::months), 120);
  r.set(rq::insuranceRates.at(2, ir::rate), 2500).set(rq::insuranceRates.at(2, ir::months), 240);
  r.run();
  for (std::size_t n = 1; n <= 12; ++n) EXPECT_EQ(insuranceOf(r, n), 4157) << n;
  for (std::size_t n = 121; n <= 132; ++n) EXPECT_EQ(insuranceOf(r, n), 1895) << n;
  // The new premium rate at row 121 opens the second stream row though the loan payment stays the
  // same. The yearly steps within one rate do not, or the first count would be 12.
  EXPECT_EQ(r.get(rq::streamCount), 2);
  EXPECT_EQ(r.stream(1).count, 120);
  EXPECT_EQ(r.stream(2).count, 240);
  EXPECT_EQ(r.get(rq::totalInsurance), 787356);
}

struct BasisCase {
  const char* id;
  char basis;
  // With 'L' both years are 0.25 % of the original amount, 10000000 x 0.0025 / 12 = 2083. With 'A'
  // the second year is lower.
  std::int64_t firstYear, secondYear;  // premium of rows 1-12 and 13-24
};

class InsuranceBasis : public ::testing::TestWithParam<BasisCase> {};

TEST_P(InsuranceBasis, PremiumsByBasis) {
  const auto& c = GetParam();
  Request r = standard(c.basis);
  r.run();
  for (std::size_t n = 1; n <= 12; ++n) EXPECT_EQ(insuranceOf(r, n), c.firstYear) << c.id << " row " << n;
  for (std::size_t n = 13; n <= 24; ++n) EXPECT_EQ(insuranceOf(r, n), c.secondYear) << c.id << " row " << n;
  // Without premiums the stream amount has nothing to add to the payments, so the two totals must
  // agree.
  if (c.basis == ' ') {
    EXPECT_EQ(r.stream(1).amount, r.get(rq::totalPaid));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InsuranceBasis,
                         ::testing::Values(BasisCase{"L", 'L', 2083, 2083}, BasisCase{"F", 'F', 2079, 2068},
                                           BasisCase{"A", 'A', 2073, 2061}, BasisCase{"none", ' ', 0, 0}),
                         [](const auto& i) { return std::string(i.param.id); });

TEST(Schedule, BalloonAfter84Periods) {
  Request r = standard('F');
  r.setText(rq::balloonMonths, "084").run();
  // The last row pays off all that is owed: principal 9518215 plus interest 83284 makes the
  // payment 9601499.
  EXPECT_EQ(r.row(84), (Row{9518215, 83284, 1992, 0, 9601499}));
  EXPECT_EQ(r.finalPeriod(), 84u);
  EXPECT_EQ(r.row(85), (Row{0, 0, 0, 0, 0}));
  EXPECT_EQ(r.get(rq::streamCount), 2);
  EXPECT_EQ(r.stream(1), (Request::StreamRow{83, 7761638}));
  // The balloon payment with its premium, 9601499 + 1992. It differs from the 83 regular payments,
  // so it gets a stream row of its own.
  EXPECT_EQ(r.stream(2), (Request::StreamRow{1, 9603491}));
  EXPECT_EQ(r.get(rq::totalPaid), 17193841);
  EXPECT_EQ(r.text(rq::balloonMonths), "084");
}

TEST(Schedule, PlainBiweekly) {
  Request r = Request::loan('2', "360", 10500, 10000000, 'B');
  // Half of the monthly 91474, paid every two weeks.
  r.set(rq::payment, 45737).run();
  // Fourteen days of a 365-day year: 10000000 x 0.105 x 14 / 365 = 40274, where a twenty-sixth of
  // a year would give 40385.
  EXPECT_EQ(r.row(1).interest, 40274);
  EXPECT_EQ(r.finalPeriod(), 529u);
  EXPECT_EQ(r.row(529), (Row{30758, 124, 0, 0, 30882}));
  EXPECT_EQ(r.get(rq::streamCount), 3);
  EXPECT_EQ(r.stream(1).count, 360);
  EXPECT_EQ(r.stream(2).count, 168);
  EXPECT_EQ(r.stream(3), (Request::StreamRow{1, 30882}));
  // The record went in with "000"; the run itself writes this value back.
  EXPECT_EQ(r.text(rq::balloonMonths), "700");
}

TEST(Schedule, BinaryZeroRecordWithALoanGetsTheDefaultInsurance) {
  Request r;
  writeChar(r.bytes(), rq::requestCode, 'B');
  // Balloon, plan code, loan type and payment all stay at binary zero here, and the result must
  // still equal the first test's, with the payment worked out as 91474.
  r.setText(rq::termMonths, "360").set(rq::noteRate, 10500).set(rq::loanAmount, 10000000).run();
  EXPECT_EQ(r.text(rq::insuranceBasis), "F");
  EXPECT_EQ(r.row(1), (Row{3974, 87500, 2079, 9996026, 91474}));
  EXPECT_EQ(r.get(rq::totalInsurance), 545952);
}

TEST(Schedule, ZeroRateOrPaymentBuildsNothing) {
  Request r = Request::loan('2', "360", 10500, 10000000);
  // Code '2' does not work out a missing payment, so there is nothing to schedule. The second
  // record uses 'B', where the zero rate is what stops it.
  r.set(rq::payment, 0).run();
  EXPECT_EQ(r.row(1), (Row{0, 0, 0, 0, 0}));
  EXPECT_EQ(r.get(rq::totalPaid), 0);
  Request z = Request::loan('B', "360", 0, 10000000);
  z.run();
  EXPECT_EQ(z.row(1), (Row{0, 0, 0, 0, 0}));
}

TEST(Schedule, RowsLeftFromAnEarlierCallAreCleared) {
  Request r = standard(' ');
  r.run();
  ASSERT_EQ(r.finalPeriod(), 360u);
  r.setText(rq::balloonMonths, "012").run();
  EXPECT_EQ(r.finalPeriod(), 12u);
  // finalPeriod stops at the first zero balance, so it would report 12 even with old figures
  // behind it. Rows 13 and 360 are therefore read directly.
  EXPECT_EQ(r.row(13), (Row{0, 0, 0, 0, 0}));
  EXPECT_EQ(r.row(360), (Row{0, 0, 0, 0, 0}));
}

// The last period's overshoot: within its interest (a level loan's cents) it moves from principal into interest and
// the regular payment stays; past it, it is not owed and comes off the last payment, which closes the stream. The
// last rows worked by hand from the period before: what is owed is its balance and one month's interest on it.
struct LastRowCase {
  const char* id;
  const char* term;
  std::int64_t rate, amount, payment;
  std::size_t final;
  Row last;  // principal, interest, insurance, balance, payment
  std::int64_t streamRows;
};

class LastRow : public ::testing::TestWithParam<LastRowCase> {};

TEST_P(LastRow, CollectsWhatIsOwed) {
  const LastRowCase& c = GetParam();
  Request r = Request::loan('2', c.term, c.rate, c.amount);
  r.set(rq::payment, c.payment).noInsurance().run();
  ASSERT_EQ(r.finalPeriod(), c.final) << c.id;
  const Row last = r.row(c.final), before = r.row(c.final - 1);
  EXPECT_EQ(last, c.last) << c.id;
  EXPECT_EQ(last.principal, before.balance) << c.id;
  const std::int64_t interest = (before.balance * c.rate + 600000) / 1200000;  // a month's, half up
  if (c.streamRows == 1) EXPECT_EQ(last.interest, c.payment - before.balance) << c.id;
  else EXPECT_EQ(last.interest, interest) << c.id;
  EXPECT_EQ(r.get(rq::streamCount), c.streamRows) << c.id;
  std::int64_t paid = 0;
  for (std::size_t n = 1; n <= c.final; ++n) paid += r.row(n).payment;
  EXPECT_EQ(r.get(rq::totalPaid), paid) << c.id;
  if (c.streamRows == 2) {
    EXPECT_EQ(r.stream(1), (Request::StreamRow{static_cast<std::int64_t>(c.final) - 1,
                                               (static_cast<std::int64_t>(c.final) - 1) * c.payment}))
        << c.id;
    EXPECT_EQ(r.stream(2), (Request::StreamRow{1, last.payment})) << c.id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, LastRow,
    ::testing::ValuesIn(std::vector<LastRowCase>{
        // 914.74 overpays by 2.40 on an interest of 10.31: the regular payment stays
        {"levelCents", "360", 10500, 10000000, 91474, 360, Row{90443, 1031, 0, 0, 91474}, 1},
        // 1,000.00 at 12 % paid 100.00 a month: period 11 owes 58.40 and 0.58 of interest, not 41.60
        {"shortLoan", "012", 12000, 100000, 10000, 11, Row{5840, 58, 0, 0, 5898}, 2},
        // 1,200.00 on 100,000.00 at 10.5 %: period 150 owes 1,116.23 and 9.77 of interest
        {"abovePayment", "360", 10500, 10000000, 120000, 150, Row{111623, 977, 0, 0, 112600}, 2},
        // 914.75 gathers 26.87 of overshoot by period 360, more than its interest
        {"centOver", "360", 10500, 10000000, 91475, 360, Row{88018, 770, 0, 0, 88788}, 2},
    }),
    [](const auto& param) { return std::string(param.param.id); });

TEST(Schedule, AnUnderpaidLoanOwesItsResidueOnTheLastPayment) {
  // 914.50 leaves money owed after period 360; it is paid with the last payment, never hidden as negative interest
  Request r = standard(' ');
  r.set(rq::payment, 91450).run();
  const Row row = r.row(360);
  EXPECT_EQ(row.balance, 0);
  EXPECT_GT(row.interest, 0);
  EXPECT_GT(row.payment, 91450);
  EXPECT_EQ(row.principal + row.interest, row.payment);
  EXPECT_EQ(r.get(rq::streamCount), 2);
  // The larger last payment breaks the run of equal ones, which leaves 359 in the first stream
  // row.
  EXPECT_EQ(r.stream(1).count, 359);
  EXPECT_EQ(r.stream(2), (Request::StreamRow{1, row.payment}));
  EXPECT_EQ(r.get(rq::totalPaid), 359 * 91450 + row.payment);
}

TEST(Schedule, AFinalPaymentPastItsRowsFieldKeepsEveryDigitInTheStream) {
  // 10,582.74 on 1,993,734.45 at 10 % grows the balance to 9,924,690.75: the last period pays 10,007,396.51, which
  // the row's 7.2 payment field cannot hold and the stream's 11.2 amount can
  Request r = Request::loan('2', "300", 10000, 199373445);
  r.noInsurance().set(rq::payment, 1058274).run();
  EXPECT_EQ(r.row(299).balance, 992469075);
  EXPECT_EQ(r.get(rq::streamCount), 2);
  EXPECT_EQ(r.stream(1), (Request::StreamRow{299, 299 * 1058274}));
  EXPECT_EQ(r.stream(2), (Request::StreamRow{1, 1000739651}));
  EXPECT_EQ(r.get(rq::totalPaid), 299 * 1058274 + 1000739651);
}

TEST(Schedule, AnUnderpaidLoanWhoseRecastDefersEndsWithTheShortenedSchedule) {
  // 2,696.62 on 7,258,416.16 at 13.388 % grows the balance until it would pass 9,999,999.99 in period 30; the
  // recast then takes the 36-period deferral of plan S3, which moves the end of the schedule to period 115
  Request r = Request::loan('2', "180", 13388, 725841616);
  // The first month's interest is about 80,979.73, far above the payment, so the unpaid part is
  // added to the balance each period.
  r.set(rq::payment, 269662).setText(rq::planCode, "S3").setText(rq::insuranceBasis, "L").run();
  EXPECT_EQ(r.finalPeriod(), 115u);
  EXPECT_EQ(r.row(116), (Row{0, 0, 0, 0, 0}));
  EXPECT_EQ(r.row(115).balance, 0);
  EXPECT_EQ(r.get(rq::totalInsurance), 5889955);
  EXPECT_EQ(r.get(rq::totalPaid), 1812400151);
}

TEST(Schedule, TermAbove700EndsWithABalloonAtRow700) {
  Request r = Request::loan('B', "720", 10500, 10000000);
  r.noInsurance().run();
  EXPECT_EQ(r.text(rq::balloonMonths), "700");
  EXPECT_EQ(r.finalPeriod(), 700u);
  // finalPeriod also returns the last row when no balance reaches zero, so the payoff needs its
  // own check.
  EXPECT_EQ(r.row(700).balance, 0);
  EXPECT_GT(r.row(700).payment, r.row(699).payment);
}

TEST(Schedule, AddOnInterestFollowsTheRuleOf78s) {
  // 1,000.00 at 12 % for 12 months: 120.00 interest, payment 93.33
  Request r = Request::loan('B', "012", 12000, 100000, 'R');
  r.noInsurance().run();
  // (1000.00 + 120.00) / 12 rounded to the cent. The weights below run from 12 down to 1 and add
  // up to 78.
  EXPECT_EQ(r.get(rq::payment), 9333);
  // u = (93.33 x 12 - 1000) / 78 = 1.53794872 (8 places); period 1 has weight 12
  EXPECT_EQ(r.row(1).interest, 1846);
  EXPECT_EQ(r.row(12).interest + r.row(12).principal, r.row(12).payment);
  EXPECT_EQ(r.row(12).balance, 0);
  EXPECT_EQ(r.finalPeriod(), 12u);
}

// Large add-on loans: the whole interest passes 10,000,000.00, or one period-weight passes 999.99; neither may
// lose a digit (figures from an independent decimal computation).
struct AddOnCase {
  const char* id;
  std::int64_t amount, rate;
  const char* term;
  std::int64_t payment, firstInterest, lastInterest;
};

class LargeAddOn : public ::testing::TestWithParam<AddOnCase> {};

TEST_P(LargeAddOn, KeepsEveryDigit) {
  const AddOnCase& c = GetParam();
  Request r = Request::loan('B', c.term, c.rate, c.amount, 'R');
  r.noInsurance().run();
  EXPECT_EQ(r.get(rq::payment), c.payment) << c.id;
  EXPECT_EQ(r.row(1).interest, c.firstInterest) << c.id;
  const std::size_t last = r.finalPeriod();
  // std::stoi reads base 10 by default, so the leading zero of "036" does not make it octal.
  EXPECT_EQ(last, static_cast<std::size_t>(std::stoi(c.term))) << c.id;
  EXPECT_EQ(r.row(last).interest, c.lastInterest) << c.id;
  EXPECT_EQ(r.row(last).balance, 0) << c.id;
}

// In the first case the payment is (1,908,282.18 + 10,304,723.77) / 360 = 33,925.02. In the second
// the weights 36 down to 1 add up to 666, and 36 x 3,378.37843844 gives the first interest of
// 121,621.62.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargeAddOn,
    ::testing::Values(
        // total interest 10,304,723.77: it wrapped to 304,723.77 and the payment came out 6,147.24
        AddOnCase{"totalPastTenMillion", 190828218, 18000, "360", 3392502, 5708989, 15858},
        // 3,378.37843844 per weight (only 378.37843844 was kept); the cent left over comes off the last interest
        AddOnCase{"weightPastAThousand", 500000000, 15000, "036", 20138889, 12162162, 337837}),
    [](const auto& i) { return std::string(i.param.id); });

}  // namespace
}  // namespace kv::engine
