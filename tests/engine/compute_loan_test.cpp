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

// The schedule's rows are written in runs where each follows from the one before, and field by field elsewhere:
// whatever the rows hold, each field's bytes are its value's and the bytes past the last row are untouched by it.
TEST(ComputeLoan, EveryScheduleRowIsWrittenAsItsValues) {
  const auto follow = [](std::vector<ScheduleRow>& rows, std::int64_t payment, std::int64_t premium, int count) {
    for (int n = 0; n < count; ++n) {
      const std::int64_t balance = rows.empty() ? 10000000 : rows.back().balance.units();
      const std::int64_t interest = (balance * 10500 + 600000) / 1200000;
      rows.push_back(ScheduleRow{Money::fromUnits(payment - interest), Money::fromUnits(interest),
                                 Premium::fromUnits(premium), Money::fromUnits(balance - (payment - interest)),
                                 Money::fromUnits(payment), Money{}});
    }
  };
  std::vector<ScheduleRow> rows;
  follow(rows, 91474, -1, 5);     // a premium of -0.01 from the start, then others
  follow(rows, 61016, 2083, 12);  // a payment below the interest: the balance grows
  follow(rows, 87500, 2083, 2);   // ... and one that meets it
  follow(rows, 91474, 2083, 12);
  follow(rows, 91474, 0, 5);
  follow(rows, 120000, 0, 3);  // a new payment
  // rows that do not follow: a negative interest, a principal that is not payment - interest, a balance below zero
  rows.push_back(ScheduleRow{Money::fromUnits(5000), Money::fromUnits(-200), Premium::fromUnits(99999),
                             Money::fromUnits(rows.back().balance.units() - 5000), Money::fromUnits(4800), Money{}});
  rows.push_back(ScheduleRow{Money::fromUnits(100), Money::fromUnits(100), Premium{},
                             Money::fromUnits(rows.back().balance.units() - 100), Money::fromUnits(300), Money{}});
  follow(rows, 91474, 1, 4);
  rows.push_back(ScheduleRow{Money::fromUnits(999999999), Money{}, Premium::fromUnits(-99999),
                             Money::fromUnits(-999999999), Money::fromUnits(999999999), Money{}});
  // a balance again, and rows that follow to the end: the last row too
  rows.push_back(ScheduleRow{Money{}, Money{}, Premium{}, Money::fromUnits(50000), Money{}, Money{}});
  follow(rows, 1000, 0, 3);

  for (const std::size_t used : {rows.size(), std::size_t{1}, std::size_t{2}, std::size_t{kMaxPeriods}}) {
    LoanResult result;
    result.schedule.rows = rows;
    result.schedule.rows.resize(used);
    for (std::size_t n = rows.size(); n < used; ++n) result.schedule.rows[n] = rows[n % rows.size()];
    Request r;
    std::fill(r.bytes().begin(), r.bytes().end(), 0xAB);
    encodeResult(result, r.bytes());
    const auto expect = [&](std::size_t n, const auto& field, const auto& value) {
      std::array<unsigned char, 5> own{};
      const Bytes b(own.data(), field.info.length);
      encodePacked(b, std::decay_t<decltype(value)>::kDigits, value.units(), true);
      const ConstBytes written = bytesOf(r.bytes(), rq::schedule.at(n, field).info);
      ASSERT_TRUE(std::equal(b.begin(), b.end(), written.begin()))
          << used << " rows: row " << n << " at offset " << field.info.offset;
    };
    namespace sr = rq::schedule_row;
    for (std::size_t n = 1; n <= kMaxPeriods; ++n) {
      const ScheduleRow v = n <= used ? result.schedule.rows[n - 1] : ScheduleRow{};
      expect(n, sr::principal, v.principal);
      expect(n, sr::interest, v.interest);
      expect(n, sr::insurance, v.insurance);
      expect(n, sr::balance, v.balance);
      expect(n, sr::payment, v.payment);
    }
    // the bytes after the schedule (a step row the result leaves alone) are as they were
    const auto after = r.bytes().subspan(rq::schedule.offset + rq::schedule.size(), 8);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](unsigned char c) { return c == 0xAB; })) << used << " rows";
  }
}

}  // namespace
}  // namespace kv::engine
