/*
 * Checks what fillRequest puts into the engine's request, field by field, without running a
 * computation. The fixture's enter functions fill the worksheet, fillRequest carries it into
 * sheet.request, and the tests read that record back through its field descriptions. To tell a
 * field left alone from one filled, markTermFields first plants figures the entered loans do not
 * use. The marks therefore have to be written before the fill, and after any clearing of the
 * record.
 */
#include "compute_fixture.hpp"

#include <array>

namespace kv::worksheet::testing {
namespace {

using RequestFillTest = ComputeFixture;

// Takes the first three bytes as they lie in the record, undecoded, so the field must be at least
// three bytes long.
std::array<unsigned char, 3> bytesAt(const Worksheet& sheet, const FieldInfo& f) {
  const ConstBytes b = bytesOf(ConstBytes(sheet.request), f);
  return {b[0], b[1], b[2]};
}

// Decodes the number and gives it in the field's smallest unit, so a rate of 7.125 % comes back as
// 7125.
template <class V>
std::int64_t units(const Worksheet& sheet, const NumberField<V>& f) {
  return read(ConstBytes(sheet.request), f).units();
}

// Marks every term field of the request, so that a field the fill must leave alone shows it.
void markTermFields(Worksheet& sheet) {
  const Bytes r(sheet.request);
  for (std::size_t k = 1; k <= 12; ++k) {
    write(r, rq::stepRows.at(k, rq::step_row::rate), rq::Rate::fromUnits(11111));
    writeChar(r, rq::stepRows.at(k, rq::step_row::basis), '*');
  }
  write(r, rq::altRate, rq::Rate::fromUnits(22222));
  write(r, rq::altMonths, rq::Months::fromUnits(333));
  write(r, rq::armMaxRate, rq::Rate::fromUnits(44444));
  write(r, rq::armMaxBalance, rq::Months::fromUnits(555));
  // A real letter here means that a zero byte found after the fill was put there by the fill and
  // was not simply an untouched record.
  writeText(r, rq::insuranceBasis, "F");
  writeText(r, TextField{rq::gpmVariant.info}, "0");
}

TEST_F(RequestFillTest, LoanFieldsGoPackedWithSignC) {
  enterLoan("240", 7125, 12345678, 98765);
  sheet.entry.setField(screens::kva001::kBalloon, "084");
  fillRequest(program);
  const ConstBytes r(sheet.request);
  EXPECT_EQ(readText(r, TextField{rq::termMonths.info}), "240");
  EXPECT_EQ(readText(r, TextField{rq::balloonMonths.info}), "084");
  EXPECT_EQ(readText(r, rq::planCode), "03");
  EXPECT_EQ(readChar(r, rq::loanType), ' ');
  EXPECT_EQ(readChar(r, rq::adjustableFlag), ' ');
  // 7125 as five digits and a sign half-byte: 07125 and C give 07 12 5C.
  EXPECT_EQ(bytesAt(sheet, rq::noteRate.info), (std::array<unsigned char, 3>{0x07, 0x12, 0x5C}));
  const ConstBytes amount = bytesOf(r, rq::loanAmount.info);
  // Nine digits and the sign fill five bytes: 123,456.78 is 012345678 and C, so 01 23 45 67 8C.
  EXPECT_EQ(std::vector<unsigned char>(amount.begin(), amount.end()),
            (std::vector<unsigned char>{0x01, 0x23, 0x45, 0x67, 0x8C}));
  EXPECT_EQ(units(sheet, rq::payment), 98765);
}

// The three flags say which term sets are expected in the request for the boxes ticked.
struct KindCase {
  const char* id;
  std::initializer_list<int> boxes;
  bool steps, equal, adjustable;
};

TEST_F(RequestFillTest, EachTermSetGoesOnlyWithItsLoanKind) {
  using namespace box;
  const KindCase cases[] = {
      {"fixed", {}, false, false, false},
      {"buydown", {kBuydown}, true, false, false},
      {"step", {kStepRate}, true, false, false},
      {"interestOnlyThenStep", {kInterestOnly, kStepRate}, true, false, false},
      {"interestOnly", {kInterestOnly}, false, false, false},
      {"equal", {kEqual}, false, true, false},
      {"adjustable", {kAdjustable}, false, false, true},
      {"biweeklyAdjustable", {kBiweekly, kAdjustable}, false, false, true},
      {"gparm3", {kAdjustable, kGpm3}, false, false, true},
      {"gem", {kGem}, false, false, false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.id);
    // Cleared and marked anew for each case, so terms sent for the previous kind cannot pass for
    // this one's.
    sheet.request.fill(0);
    markTermFields(sheet);
    enterLoan("360", 9000, 5000000, 0, c.boxes);
    // Steps, equal terms and adjustable terms are entered whatever the kind, so only the ticked
    // boxes can decide which of them are sent.
    enterSteps({{7000, 12, 360, 'O'}, {8000, 12, 348, 'R'}, {9000, 336, 336, 'O'}});
    enterEqualTerms(6500, 25);
    enterAdjustableTerms();
    fillRequest(program);

    EXPECT_EQ(units(sheet, rq::stepRows.at(1, rq::step_row::rate)), c.steps ? 7000 : 11111);
    EXPECT_EQ(units(sheet, rq::armMaxRate), c.adjustable ? 15500 : 44444);
    EXPECT_EQ(units(sheet, rq::armMaxBalance), c.adjustable ? 125 : 555);
    // Two kinds share these two fields: an equal loan sends its qualifying rate and payment change
    // (6500 and 25), an adjustable one its projected rate and first rate change (9875 and 12).
    // Otherwise the marks 22222 and 333 stay.
    const std::int64_t altRate = c.equal ? 6500 : c.adjustable ? 9875 : 22222;
    const std::int64_t altMonths = c.equal ? 25 : c.adjustable ? 12 : 333;
    EXPECT_EQ(units(sheet, rq::altRate), altRate);
    EXPECT_EQ(units(sheet, rq::altMonths), altMonths);
    EXPECT_EQ(readChar(ConstBytes(sheet.request), rq::insuranceBasis), '\0') << "the default premium goes as zeros";
    EXPECT_EQ(readText(ConstBytes(sheet.request), TextField{rq::gpmVariant.info}), "0") << "never set by the program";
  }
}

TEST_F(RequestFillTest, StepRowsGoRowForRowWithEmptyRowsAsZeros) {
  enterLoan("360", 9000, 5000000, 0, {box::kStepRate});
  markTermFields(sheet);
  enterSteps({{7000, 12, 360, 'O'}, {8000, 24, 348, 'R'}, {9000, 324, 324, ' '}});
  fillRequest(program);
  const std::array<Step, 4> expected{
      {{7000, 12, 360, 'O'}, {8000, 24, 348, 'R'}, {9000, 324, 324, ' '}, {0, 0, 0, ' '}}};
  for (std::size_t k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    // Rows 1 to 3 have their own entry; rows 4 to 12 all compare with the fourth, the empty row,
    // whose blank basis must replace the mark.
    const Step& s = expected[std::min<std::size_t>(k, 4) - 1];
    EXPECT_EQ(units(sheet, rq::stepRows.at(k, rq::step_row::rate)), s.rateUnits);
    EXPECT_EQ(units(sheet, rq::stepRows.at(k, rq::step_row::rateMonths)), s.rateMonths);
    EXPECT_EQ(units(sheet, rq::stepRows.at(k, rq::step_row::amortMonths)), s.amortMonths);
    EXPECT_EQ(readChar(ConstBytes(sheet.request), rq::stepRows.at(k, rq::step_row::basis)), s.basis);
  }
}

TEST_F(RequestFillTest, AdjustableTermsGoToTheirOwnFields) {
  enterLoan("360", 9000, 5000000, 0, {box::kAdjustable});
  // The figures all differ, so two fields exchanged by the fill would show up here.
  enterAdjustableTerms();
  fillRequest(program);
  EXPECT_EQ(readChar(ConstBytes(sheet.request), rq::adjustableFlag), 'X');
  EXPECT_EQ(units(sheet, rq::armRateIncreaseCap), 2000);
  EXPECT_EQ(units(sheet, rq::armMaxRate), 15500);
  EXPECT_EQ(units(sheet, rq::armRateDecreaseCap), 1500);
  EXPECT_EQ(units(sheet, rq::armMinRate), 6250);
  EXPECT_EQ(units(sheet, rq::altMonths), 12);
  EXPECT_EQ(units(sheet, rq::armRateFrequency), 24);
  EXPECT_EQ(units(sheet, rq::armFirstPaymentChange), 13);
  EXPECT_EQ(units(sheet, rq::armPaymentFrequency), 36);
  EXPECT_EQ(units(sheet, rq::armMaxPaymentChange), 7500);
  EXPECT_EQ(units(sheet, rq::armMaxBalance), 125);
  EXPECT_EQ(units(sheet, rq::altRate), 9875);
}

}  // namespace
}  // namespace kv::worksheet::testing
