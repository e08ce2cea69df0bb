/*
 * Runs graduated-payment and step-rate loans through the engine and checks when, and by how much,
 * the payment moves in the schedule. Each test fills a record, runs it and reads back its fields
 * and schedule rows; paymentChanges turns the rows into a list of periods to compare. The
 * graduated loans run with DirectServices, the step loan without. Rates are thousandths of a
 * percent and money is cents, so 8000 is 8.000 % and 10000000 is 100,000.00.
 */
#include "direct_services.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kv::engine {
namespace {

using testing::DirectServices;
using testing::Request;
namespace rq = request;

// Lists the periods whose payment differs from the one before. The final period is left out, since
// a last payment that clears the balance may differ by itself; two periods or fewer give an empty
// list.
std::vector<std::size_t> paymentChanges(const Request& r) {
  std::vector<std::size_t> at;
  for (std::size_t n = 2; n < r.finalPeriod(); ++n)
    if (r.row(n).payment != r.row(n - 1).payment) at.push_back(n);
  return at;
}

TEST(Graduated, PlanSixFromTheEmbeddedTable) {
  DirectServices services;
  Request r = Request::loan('B', "360", 8000, 10000000, '1');
  r.setText(rq::gpmVariant, "3").noInsurance().run(services);
  EXPECT_EQ(r.get(rq::payment), 61016);
  // Each year's payment is the last one raised by 7.5 % and rounded to cents: 610.16 x 1.075 =
  // 655.92.
  EXPECT_EQ(r.row(13).payment, 65592);
  EXPECT_EQ(r.row(25).payment, 70511);
  EXPECT_EQ(r.row(37).payment, 75799);
  EXPECT_EQ(paymentChanges(r), (std::vector<std::size_t>{13, 25, 37}));
  EXPECT_EQ(r.row(r.finalPeriod()).balance, 0);
  EXPECT_EQ(r.text(rq::loanType), "1") << "the type comes back as sent";
}

TEST(Graduated, PlanOneFromTheFactorFileChangesForFiveYears) {
  DirectServices services;
  Request r = Request::loan('B', "360", 10000, 10000000, '1');
  r.noInsurance().run(services);
  ASSERT_GT(r.get(rq::payment), 0) << "the generated factor file holds plan 1 at 10.000 %";
  EXPECT_EQ(paymentChanges(r), (std::vector<std::size_t>{13, 25, 37, 49, 61}));
  // Five changes make six payment levels; a last payment that differs adds a seventh stream.
  const auto streams = r.get(rq::streamCount);
  EXPECT_TRUE(streams == 6 || streams == 7) << streams;
  EXPECT_EQ(r.row(r.finalPeriod()).balance, 0);
  for (std::size_t n : {13u, 25u, 37u, 49u, 61u}) EXPECT_GT(r.row(n).payment, r.row(n - 1).payment) << n;
}

TEST(Graduated, PlanFourChangesTenTimes) {
  DirectServices services;
  Request r = Request::loan('B', "360", 10000, 10000000, '4');
  r.noInsurance().run(services);
  ASSERT_GT(r.get(rq::payment), 0);
  EXPECT_EQ(paymentChanges(r), (std::vector<std::size_t>{13, 25, 37, 49, 61, 73, 85, 97, 109, 121}));
}

TEST(Graduated, NoFactorGivesNoPaymentAndNoSchedule) {
  DirectServices services;
  Request r = Request::loan('B', "360", 10010, 10000000, '1');  // off the eighth-percent grid
  r.noInsurance().run(services);
  EXPECT_EQ(r.get(rq::payment), 0);
  EXPECT_EQ(r.row(1).payment, 0);
}

TEST(Graduated, KeptPaymentAsksForTheSecondYearAtPeriod13) {
  DirectServices services;
  Request computed = Request::loan('B', "360", 10000, 10000000, '1');
  computed.noInsurance().run(services);
  ASSERT_GT(computed.get(rq::payment), 0);
  // the user kept the entered first-year payment: the plan years still fall on the same periods
  Request kept = Request::loan('2', "360", 10000, 10000000, '1');
  kept.set(rq::payment, computed.get(rq::payment)).noInsurance().run(services);
  // Periods 12 and 13 sit on either side of the first change; 200 lies well past the last one.
  for (std::size_t n : {1u, 12u, 13u, 25u, 61u, 200u}) EXPECT_EQ(kept.row(n).payment, computed.row(n).payment) << n;
}

TEST(StepRate, InsuranceRowChangesDoNotSkipAStep) {
  // the insurance rate changes inside the first step; the second step still follows the first
  Request r = Request::loan('B', "360", 10500, 10000000, 'S');
  r.steps({{8500, 24, 360, 'O'}, {9500, 336, 336, 'R'}});
  r.setText(rq::insuranceBasis, "F");
  r.set(rq::insuranceRates.at(1, rq::insurance_row::rate), 5000)
      .set(rq::insuranceRates.at(1, rq::insurance_row::months), 12);
  r.set(rq::insuranceRates.at(2, rq::insurance_row::rate), 2500)
      .set(rq::insuranceRates.at(2, rq::insurance_row::months), 348);
  r.run();
  // 768.91 is the level payment at the first step's 8.500 % over 360 months, not at the loan's
  // 10.500 %.
  EXPECT_EQ(r.row(24).payment, 76891);
  EXPECT_NE(r.row(25).payment, 76891) << "the second step starts at period 25";
  EXPECT_EQ(r.row(r.finalPeriod()).balance, 0);
}

}  // namespace
}  // namespace kv::engine
