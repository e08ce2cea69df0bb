/*
 * Checks how a request record is put in order around the calculation: bad fields replaced,
 * defaults filled in, old results cleared and inputs handed back. Each test builds a record, runs
 * it and reads the fields from that same record, so inputs and results share one buffer. Most use
 * request code '1', for which the totals and schedule stay zero, and a few use 'B' or 'Q' to show
 * what depends on the code.
 */
#include "request_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::Request;
namespace rq = request;

TEST(Dispatch, NormalisesInvalidPackedFieldsAndCodes) {
  Request r = Request::loan('1', "360", 10500, 10000000);
  // binary zero is not packed decimal; these must come back as valid zeros
  for (auto f : {rq::armMaxRate, rq::armMinRate, rq::altRate, rq::reserved42}) EXPECT_FALSE(isValid(r.bytes(), f));
  // An unknown variant is replaced by "0", while the packed fields checked above are left
  // untouched to show the repair comes from the run.
  r.setText(rq::gpmVariant, "x").run();
  for (auto f : {rq::armMaxRate, rq::armMinRate, rq::altRate, rq::reserved42}) {
    EXPECT_TRUE(isValid(r.bytes(), f)) << f.info.name;
    EXPECT_EQ(r.get(f), 0) << f.info.name;
  }
  EXPECT_EQ(r.text(rq::gpmVariant), "0");
  EXPECT_EQ(r.text(rq::insuranceBasis), "F") << "binary zero becomes F";
  // A fresh record for each code, because the run writes its answer back over the field.
  for (const char* kept : {" ", "A", "F", "L"}) {
    Request k = Request::loan('1', "360", 10500, 10000000);
    k.setText(rq::insuranceBasis, kept).run();
    EXPECT_EQ(k.text(rq::insuranceBasis), kept);
  }
}

TEST(Dispatch, BalloonDefaultsToTheTermAndIsCappedAt700) {
  struct Case {
    const char* term;
    const char* balloon;
    const char* expected;
  };
  // The default is applied before the cap: term 720 with balloon 000 first becomes 720 and then
  // 700. A balloon with a non-digit, such as 0a0, counts as none and takes the term, while 084 is
  // within the limit and stays.
  for (const Case& c : {Case{"360", "000", "360"}, Case{"360", "0a0", "360"}, Case{"360", "084", "084"},
                        Case{"720", "000", "700"}, Case{"360", "800", "700"}}) {
    Request r = Request::loan('1', c.term, 10500, 10000000);
    r.setText(rq::balloonMonths, c.balloon).run();
    EXPECT_EQ(r.text(rq::balloonMonths), c.expected) << c.term << "/" << c.balloon;
  }
}

TEST(Dispatch, DefaultInsuranceRow) {
  Request r = Request::loan('1', "360", 10500, 10000000);
  r.run();
  EXPECT_EQ(r.get(rq::insuranceRates.at(1, rq::insurance_row::rate)), 2500);
  EXPECT_EQ(r.get(rq::insuranceRates.at(1, rq::insurance_row::months)), 360);

  // The default rate depends on the plan code: 5000 for "02" against 2500 above.
  Request p = Request::loan('1', "360", 10500, 10000000);
  p.setText(rq::planCode, "02").run();
  EXPECT_EQ(p.get(rq::insuranceRates.at(1, rq::insurance_row::rate)), 5000);

  Request none = Request::loan('1', "360", 10500, 10000000);
  none.noInsurance().run();
  EXPECT_EQ(none.get(rq::insuranceRates.at(1, rq::insurance_row::rate)), 0);
  EXPECT_EQ(none.get(rq::insuranceRates.at(1, rq::insurance_row::months)), 0);

  // Months alone mark the row as filled in, so a rate of 0 beside 120 months is kept rather than
  // replaced by 2500.
  Request given = Request::loan('1', "360", 10500, 10000000);
  given.set(rq::insuranceRates.at(1, rq::insurance_row::rate), 0)
      .set(rq::insuranceRates.at(1, rq::insurance_row::months), 120)
      .run();
  EXPECT_EQ(given.get(rq::insuranceRates.at(1, rq::insurance_row::rate)), 0) << "a row with months is the caller's";
}

TEST(Dispatch, StepRowsAreCompletedForStepTypes) {
  Request r = Request::loan('1', "360", 10500, 10000000, 'S');
  // Row 1 is empty, row 2 lacks only its amortization months, and row 3 has a rate but no months
  // and an unknown basis. Row 2 shows that missing amortization months are copied from the row's
  // own 12, not from the term.
  r.steps({{0, 0, 0, 'O'}, {9500, 12, 0, 'R'}, {8000, 0, 0, 'x'}}).run();
  const auto rate = [&](std::size_t k) { return r.get(rq::stepRows.at(k, rq::step_row::rate)); };
  const auto months = [&](std::size_t k) { return r.get(rq::stepRows.at(k, rq::step_row::rateMonths)); };
  const auto amort = [&](std::size_t k) { return r.get(rq::stepRows.at(k, rq::step_row::amortMonths)); };
  const auto basis = [&](std::size_t k) { return r.text(rq::stepRows.at(k, rq::step_row::basis)); };
  EXPECT_EQ(rate(1), 10500) << "row 1 takes the note rate";
  EXPECT_EQ(months(1), 360) << "row 1 takes the term";
  EXPECT_EQ(amort(1), 360);
  EXPECT_EQ(basis(1), " ") << "O comes back as a space";
  EXPECT_EQ(months(2), 12);
  EXPECT_EQ(amort(2), 12);
  EXPECT_EQ(basis(2), "R");
  EXPECT_EQ(months(3), 360) << "later rows without months take 360";
  EXPECT_EQ(basis(3), " ");
  // Row 12 was never supplied, so completion reaches past the rows the caller filled.
  EXPECT_EQ(months(12), 360);
  EXPECT_TRUE(isValid(r.bytes(), rq::stepRows.at(12, rq::step_row::rate)));

  // a loan without term or rate takes them from row 1
  Request t = Request::loan('1', "000", 0, 10000000, 'S');
  t.steps({{9000, 240, 0, 'O'}}).run();
  EXPECT_EQ(t.text(rq::termMonths), "240");
  EXPECT_EQ(t.get(rq::noteRate), 9000);

  // other types leave the step rows alone
  Request f = Request::loan('1', "360", 10500, 10000000, ' ');
  f.steps({{0, 0, 0, 'O'}}).run();
  EXPECT_EQ(f.text(rq::stepRows.at(1, rq::step_row::basis)), "O");
}

TEST(Dispatch, InputsComeBackAsSent) {
  Request r = Request::loan('B', "360", 10500, 10000000, 'C');
  // The three rows cover 12 + 12 + 336 = 360 months. The payment expected below is still 91474,
  // the level payment at the note rate of 10500 over 360 months, not one based on the first step's
  // 8500.
  r.steps({{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}}).noInsurance().run();
  EXPECT_EQ(r.text(rq::loanType), "C");
  EXPECT_EQ(r.get(rq::noteRate), 10500);
  EXPECT_EQ(r.get(rq::loanAmount), 10000000);
  EXPECT_EQ(r.text(rq::adjustableFlag), " ");
  EXPECT_EQ(r.get(rq::payment), 91474);

  // the payment step rewrites loanType to "0" for a fixed loan; it is restored
  Request fixed = Request::loan('1', "360", 10500, 10000000, ' ');
  fixed.run();
  EXPECT_EQ(fixed.text(rq::loanType), " ");
}

TEST(Dispatch, ResultsAreClearedEveryCall) {
  Request r = Request::loan('1', "360", 10500, 10000000);
  // Stale values are planted in single totals and in high rows of the repeated groups, so clearing
  // only the first rows would be caught.
  r.set(rq::totalPaid, 123).set(rq::annualPercentageRate, 9999).set(rq::schedule.at(700, rq::schedule_row::balance), 5);
  r.set(rq::paymentStream.at(12, rq::stream_row::count), 7).set(rq::subsidyTotal, 1).set(rq::streamCount, 3);
  r.run();
  EXPECT_EQ(r.get(rq::totalPaid), 0);
  EXPECT_EQ(r.get(rq::annualPercentageRate), 0);
  EXPECT_EQ(r.get(rq::schedule.at(700, rq::schedule_row::balance)), 0);
  EXPECT_EQ(r.get(rq::paymentStream.at(12, rq::stream_row::count)), 0);
  EXPECT_EQ(r.get(rq::subsidyTotal), 0);
  // This result is not zero after the run: it holds the loan amount.
  EXPECT_EQ(r.get(rq::highestBalance), 10000000);
}

TEST(Dispatch, OtherRequestCodesOnlyNormalise) {
  Request r = Request::loan('Q', "360", 10500, 10000000);
  r.run();
  EXPECT_EQ(r.get(rq::payment), 0);
  // The basis still changes from binary zero to F, so normalising does not depend on a known
  // request code.
  EXPECT_EQ(r.text(rq::insuranceBasis), "F");
}

TEST(Dispatch, TermThatIsNotThreeDigitsGivesNothing) {
  // The inner blank must not be skipped or read as a zero, which would give a term of 30 or 300.
  // Code 'B' is used so that the empty first schedule row means something too.
  Request r = Request::loan('B', "3 0", 10500, 10000000);
  r.run();
  EXPECT_EQ(r.get(rq::payment), 0);
  EXPECT_EQ(r.row(1).payment, 0);
}

}  // namespace
}  // namespace kv::engine
