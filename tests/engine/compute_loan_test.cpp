#include "compute_loan.hpp"
#include "request_codec.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::engine {
namespace {

using testing::Request;
namespace rq = request;

LoanRequest fixedLoan(char code) {
  LoanRequest r;
  r.requestCode = code;
  r.termMonths = Term::fromUnits(360);
  r.noteRate = Rate::fromUnits(10500);
  r.loanAmount = Money::fromUnits(10000000);
  r.insuranceBasis = ' ';
  return r;
}

TEST(ComputeLoan, GivesTheFiguresOfTheRecordCall) {
  const LoanResult result = computeLoan(fixedLoan('A'));
  EXPECT_EQ(result.returned.payment.units(), 91474);
  ASSERT_EQ(result.schedule.rows.size(), 360u);
  EXPECT_EQ(result.schedule.rows.back().balance.units(), 0);

  Request r = Request::loan('A', "360", 10500, 10000000);
  r.noInsurance().run();
  EXPECT_EQ(r.get(rq::payment), result.returned.payment.units());
  EXPECT_EQ(r.get(rq::totalPaid), result.schedule.totalPaid.units());
  EXPECT_EQ(r.get(rq::annualPercentageRate), result.annualPercentageRate.units());
  EXPECT_EQ(r.get(rq::streamCount), result.schedule.streamCount.units());
  for (std::size_t n = 1; n <= 360; ++n) {
    const ScheduleRow& v = result.schedule.rows[n - 1];
    ASSERT_EQ(r.row(n), (testing::Row{v.principal.units(), v.interest.units(), v.insurance.units(), v.balance.units(),
                                      v.payment.units()}))
        << "period " << n;
  }
}

TEST(ComputeLoan, LeavesItsRequestAsItWas) {
  // an adjustable projection moves the rate and the term in force; the request and its echo stay as sent
  LoanRequest request = fixedLoan('B');
  request.adjustableFlag = 'X';
  request.altRate = Rate::fromUnits(12500);
  request.altMonths = Months::fromUnits(12);
  request.arm.rateFrequency = Months::fromUnits(12);
  request.arm.rateIncreaseCap = Rate::fromUnits(1000);
  const LoanRequest sent = request;
  const LoanResult result = computeLoan(request);
  EXPECT_EQ(result.returned.noteRate, sent.noteRate);
  EXPECT_EQ(result.returned.termMonths, sent.termMonths);
  EXPECT_EQ(result.returned.loanAmount, sent.loanAmount);
  EXPECT_EQ(result.returned.steps[1].rate.units(), 11500) << "the rate path shows the first change";
  EXPECT_EQ(request.noteRate, sent.noteRate);
  EXPECT_EQ(request.steps, sent.steps);
}

TEST(ComputeLoan, ADecodedRecordComputesAsTheRecordCall) {
  Request r = Request::loan('A', "240", 8250, 25000000, 'G');
  const LoanResult result = computeLoan(decodeRequest(r.bytes()));
  Request encoded = r;
  encodeResult(result, encoded.bytes());
  r.run();
  EXPECT_TRUE(std::equal(r.bytes().begin(), r.bytes().end(), encoded.bytes().begin()));
}

}  // namespace
}  // namespace kv::engine
