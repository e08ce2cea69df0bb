// The loan model as a front without screens uses it: refusals by term and reason, the request filled from
// the terms, and the settlement's calls.
#include "loan/entry_checks.hpp"
#include "loan/request_fill.hpp"
#include "loan/settlement.hpp"
#include "loan/term_checks.hpp"

#include "request_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace kv::loan {
namespace {

namespace rq = engine::request;
using Request = std::array<unsigned char, rq::kSize>;

// 100,000.00 at 10.500 % over 360 months.
LoanTerms fixedLoan() {
  // Units are whole months, thousandths of a percent and cents, so 10500 is 10.500 % and 10000000
  // is 100,000.00.
  LoanTerms t;
  t.termMonths = Months::fromUnits(360);
  t.noteRate = Rate::fromUnits(10500);
  t.loanAmount = Money::fromUnits(10000000);
  return t;
}

// A step loan that passes: the rows' months add up to the term (12 + 12 + 336 = 360) and the last
// row's rate is the note rate. The step cases below each break one such rule, so a change to these
// figures changes what they test.
LoanTerms stepLoan() {
  LoanTerms t = fixedLoan();
  t.types.tick(box::kStepRate);
  t.steps[0] = StepRow{Rate::fromUnits(8500), Months::fromUnits(12), Months::fromUnits(360), 'O'};
  t.steps[1] = StepRow{Rate::fromUnits(9500), Months::fromUnits(12), Months::fromUnits(360), 'R'};
  t.steps[2] = StepRow{Rate::fromUnits(10500), Months::fromUnits(336), Months::fromUnits(360), 'R'};
  return t;
}

// An adjustable loan that passes, with its maximum and projected rates left unset so that the
// defaults test can derive them from the index and margin.
LoanTerms adjustableLoan() {
  LoanTerms t = fixedLoan();
  t.types.tick(box::kAdjustable);
  AdjustableTerms& a = t.adjustable;
  a.index = Rate::fromUnits(5000);
  a.margin = Rate::fromUnits(2750);
  a.firstRateChange = a.rateFrequency = a.firstPaymentChange = a.paymentFrequency = Months::fromUnits(12);
  return t;
}

// One row of the refusal table: the loan is built when the test runs, one check is applied to it,
// and an empty expected value means the check must pass.
struct RefusalCase {
  const char* id;
  std::function<LoanTerms()> loan;
  std::function<std::optional<TermError>(const LoanTerms&)> check;
  std::optional<TermError> expected;
};

// These wrappers give the checks one signature, since checkCombination takes the ticked types and
// not the whole loan. Each case runs one check alone, so a loan that another check would refuse
// can still pass here.
const auto entry = [](const LoanTerms& t) { return checkEntry(t); };
const auto combination = [](const LoanTerms& t) { return checkCombination(t.types); };
const auto variable = [](const LoanTerms& t) { return checkVariableTerms(t); };
const auto adjustable = [](const LoanTerms& t) { return checkAdjustableTerms(t); };
const auto equal = [](const LoanTerms& t) { return checkEqualTerms(t); };

// Makes a variant of a base loan. Both callables are captured by value because the returned
// function is stored in the table and runs long after the arguments are gone; each call changes a
// fresh copy, so cases cannot affect one another.
template <class F>
std::function<LoanTerms()> with(std::function<LoanTerms()> base, F change) {
  return [base, change] {
    LoanTerms t = base();
    change(t);
    return t;
  };
}

// Step rows are numbered from 1 in the errors, so steps[1] is reported as row 2. The months are
// summed down the table: with 349 in row 2 the total is 12 + 349 = 361, one past the term, and row
// 2 is named.
const RefusalCase kRefusals[] = {
    {"entry_passes", fixedLoan, entry, std::nullopt},
    {"term_zero",
     with(fixedLoan,
          [](LoanTerms& t) {
            // The rate is cleared as well, to show that the term is checked before it: alone, a
            // zero rate is refused as Missing on NoteRate.
            t.termMonths = {};
            t.noteRate = {};
          }),
     entry, TermError{Term::TermMonths, Refusal::OutOfRange}},
    {"term_361", with(fixedLoan, [](LoanTerms& t) { t.termMonths = Months::fromUnits(361); }), entry,
     TermError{Term::TermMonths, Refusal::OutOfRange}},
    {"balloon_at_term", with(fixedLoan, [](LoanTerms& t) { t.balloonMonths = Months::fromUnits(360); }), entry,
     std::nullopt},
    {"balloon_past_term", with(fixedLoan, [](LoanTerms& t) { t.balloonMonths = Months::fromUnits(361); }), entry,
     TermError{Term::BalloonMonths, Refusal::PastTerm}},
    {"rate_zero", with(fixedLoan, [](LoanTerms& t) { t.noteRate = {}; }), entry,
     TermError{Term::NoteRate, Refusal::Missing}},
    {"amount_zero_with_payment",
     with(fixedLoan,
          [](LoanTerms& t) {
            // Even with a payment of 0.01 given, a zero amount is refused as missing.
            t.loanAmount = {};
            t.payment = Money::fromUnits(1);
          }),
     entry, TermError{Term::LoanAmount, Refusal::Missing}},
    {"gem_with_plan",
     with(fixedLoan,
          [](LoanTerms& t) {
            t.types.tick(box::kGem);
            t.types.tick(box::kGpm1);
          }),
     combination, TermError{Term::Types, Refusal::NotAccepted}},
    {"adjustable_with_plan",
     with(fixedLoan,
          [](LoanTerms& t) {
            // Unlike the GEM box above, the adjustable box may be ticked together with a graduated
            // plan.
            t.types.tick(box::kAdjustable);
            t.types.tick(box::kGpm3);
          }),
     combination, std::nullopt},
    {"steps_pass", stepLoan, variable, std::nullopt},
    {"step_row1_no_rate", with(stepLoan, [](LoanTerms& t) { t.steps = clearedStepRows(); }), variable,
     TermError{Term::StepRate, Refusal::Missing, 1}},
    {"step_row2_blank_basis", with(stepLoan, [](LoanTerms& t) { t.steps[1].basis = ' '; }), variable,
     TermError{Term::StepBasis, Refusal::Missing, 2}},
    {"step_row3_no_amort", with(stepLoan, [](LoanTerms& t) { t.steps[2].amortMonths = {}; }), variable,
     TermError{Term::StepAmortMonths, Refusal::Missing, 3}},
    {"step_last_not_note_rate", with(stepLoan, [](LoanTerms& t) { t.steps[2].rate = Rate::fromUnits(10000); }),
     variable, TermError{Term::StepRate, Refusal::NotNoteRate, 3}},
    // a row without a rate ends the table: row 3 is not looked at, and row 1 is then the last
    {"step_table_ends_at_row2", with(stepLoan, [](LoanTerms& t) { t.steps[1].rate = {}; }), variable,
     TermError{Term::StepRate, Refusal::NotNoteRate, 1}},
    {"step_terms_past_term", with(stepLoan, [](LoanTerms& t) { t.steps[1].rateMonths = Months::fromUnits(349); }),
     variable, TermError{Term::StepRateMonths, Refusal::PastTerm, 2}},
    {"adjustable_passes", adjustableLoan, adjustable, std::nullopt},
    {"adjustable_no_margin", with(adjustableLoan, [](LoanTerms& t) { t.adjustable.margin = {}; }), adjustable,
     TermError{Term::Margin, Refusal::Missing}},
    {"adjustable_no_payment_frequency", with(adjustableLoan, [](LoanTerms& t) { t.adjustable.paymentFrequency = {}; }),
     adjustable, TermError{Term::PaymentFrequency, Refusal::Missing}},
    {"first_change_past_term",
     with(adjustableLoan, [](LoanTerms& t) { t.adjustable.firstRateChange = Months::fromUnits(361); }), adjustable,
     TermError{Term::FirstRateChange, Refusal::PastTerm}},
    // a bi-weekly loan counts its bi-weekly payments, at most one schedule's 700
    {"biweekly_first_change_700",
     with(adjustableLoan,
          [](LoanTerms& t) {
            // The limit here is the 700 and not the 360-month term: the same field is refused at
            // 361 on the monthly loan above.
            t.types.tick(box::kBiweekly);
            t.adjustable.firstRateChange = Months::fromUnits(700);
          }),
     adjustable, std::nullopt},
    {"biweekly_first_change_701",
     with(adjustableLoan,
          [](LoanTerms& t) {
            t.types.tick(box::kBiweekly);
            t.adjustable.firstRateChange = Months::fromUnits(701);
          }),
     adjustable, TermError{Term::FirstRateChange, Refusal::PastTerm}},
    {"equal_no_qualifying_rate", fixedLoan, equal, TermError{Term::QualifyingRate, Refusal::Missing}},
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The term, the reason and the row are compared one by one, so a failure shows which part of the
// refusal differs.
TEST_P(Refusals, NameTheTermTheRowAndWhy) {
  const RefusalCase& c = GetParam();
  const std::optional<TermError> got = c.check(c.loan());
  // This has to be an assertion that stops the test: the block below dereferences the expected
  // value whenever a refusal came back, which is undefined if none was expected.
  ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.id;
  if (got) {
    EXPECT_EQ(got->term, c.expected->term) << c.id;
    EXPECT_EQ(got->why, c.expected->why) << c.id;
    EXPECT_EQ(got->row, c.expected->row) << c.id;
  }
}

// The ids become test names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.id); });

// With no maximum given, it becomes index plus margin: 5.000 + 2.750 = 7.750. That is already a
// whole number of eighths, so the projection is the same figure.
TEST(AdjustableDefaults, MaximumFromIndexAndMarginThenProjectedToTheEighth) {
  AdjustableTerms a = adjustableLoan().adjustable;
  applyAdjustableDefaults(a);
  EXPECT_EQ(a.maxRate.units(), 7750);
  EXPECT_EQ(a.projectedRate.units(), 7750);
  // a maximum the user gave is kept and rounded for the projection; a projection the user gave is kept
  for (const auto& [maxRate, projected] : {std::pair{9930, 9875}, std::pair{9940, 10000}, std::pair{99940, 0}}) {
    a.maxRate = Rate::fromUnits(maxRate);
    // Cleared on each pass, since a projection left from the pass before would count as given and
    // be kept.
    a.projectedRate = {};
    applyAdjustableDefaults(a);
    EXPECT_EQ(a.projectedRate.units(), projected) << maxRate << ": a carry past 99.875 is lost";
  }
  a.projectedRate = Rate::fromUnits(8123);
  applyAdjustableDefaults(a);
  EXPECT_EQ(a.projectedRate.units(), 8123);
}

TEST(RequestFill, SendsTheTermSetsTheTypeUsesAndWhatTheCallerGives) {
  // The record starts as zero bytes, so a zero found further down shows that the fill did not
  // touch that byte.
  Request r{};
  LoanTerms t = stepLoan();
  t.adjustable = adjustableLoan().adjustable;  // not ticked: not sent
  t.equal.qualifyingRate = Rate::fromUnits(9000);
  fillRequest(t, r);
  // A view of the record and not a copy: the reads after the second fill see the new bytes through
  // it.
  const ConstBytes c(r);
  EXPECT_EQ(readText(c, rq::planCode), "03");
  EXPECT_EQ(readChar(c, rq::loanType), 'S');
  EXPECT_EQ(readChar(c, rq::adjustableFlag), ' ');
  EXPECT_EQ(read(c, rq::termMonths).units(), 360);
  EXPECT_EQ(read(c, rq::stepRows.at(3, rq::step_row::rateMonths)).units(), 336);
  EXPECT_EQ(readChar(c, rq::stepRows.at(2, rq::step_row::basis)), 'R');
  EXPECT_EQ(read(c, rq::altRate).units(), 0) << "neither the EQUAL nor the adjustable terms";
  EXPECT_EQ(read(c, rq::armRateFrequency).units(), 0);
  // the program sends no insurance and no dates: those bytes stay as the record held them
  EXPECT_EQ(c[rq::insuranceBasis.info.offset], 0);
  EXPECT_EQ(c[rq::aprDateTo.info.offset], 0);

  t.insurance = Insurance{'L', {InsuranceRow{PremiumRate::fromUnits(5000), Months::fromUnits(120)}}};
  t.dates = LoanDates{"010190", "030190", 150000};
  fillRequest(t, r);
  EXPECT_EQ(readChar(c, rq::insuranceBasis), 'L');
  EXPECT_EQ(read(c, rq::insuranceRates.at(1, rq::insurance_row::months)).units(), 120);
  EXPECT_EQ(readText(c, rq::aprDateFrom), "010190");
  EXPECT_EQ(read(c, rq::prepaidFinanceCharge).units(), 150000);
}

// An engine that records each request code and, as the engine does, computes a payment (a fixed one here) only
// when none is given.
struct FakeEngine {
  // The payment returned when a request comes in with none.
  std::int64_t answer = 0;
  std::string codes;
  std::vector<std::int64_t> paymentsSent;
  // The returned function holds a pointer to this object, so the engine must outlive it and must
  // not be moved meanwhile.
  EngineEntry entry() {
    return [this](unsigned char* request) {
      const Bytes r(request, rq::kSize);
      codes += readChar(r, rq::requestCode);
      // Noted before the answer is written, so the list holds what the caller sent and not what
      // the engine filled in.
      paymentsSent.push_back(read(ConstBytes(r), rq::payment).units());
      if (paymentsSent.back() == 0) write(r, rq::payment, rq::Money::fromUnits(answer));
    };
  }
};

TEST(Settlement, TheCallsAndThePaymentUsed) {
  struct Case {
    const char* id;
    std::int64_t entered;
    PaymentChoice choice;
    bool apr;
    std::string codes;
    std::int64_t used;
  };
  // The engine answers 914.74. With nothing entered, one call is enough; with a payment entered
  // there are two, and the second code depends on which payment is used and on whether the APR is
  // asked for. An entered 914.74 equals the computed one and ends as B, while a kept 1,000.00 ends
  // as 2, or as A with the APR.
  for (const Case& c : {Case{"computed", 0, PaymentChoice::Calculated, false, "B", 91474},
                        Case{"equal_entered", 91474, PaymentChoice::Entered, false, "1B", 91474},
                        Case{"entered_kept", 100000, PaymentChoice::Entered, false, "12", 100000},
                        Case{"calculated_taken", 100000, PaymentChoice::Calculated, false, "1B", 91474},
                        Case{"entered_kept_with_apr", 100000, PaymentChoice::Entered, true, "1A", 100000}}) {
    LoanTerms t = fixedLoan();
    t.payment = Money::fromUnits(c.entered);
    t.aprAsked = c.apr;
    Request r{};
    fillRequest(t, r);
    FakeEngine engine{91474, {}, {}};
    // Passed by reference inside PaymentState, so the settled payment and the mark are read back
    // from these variables.
    Money amount = t.payment;
    char piMark = ' ';
    int asked = 0;
    const auto choose = [&] {
      ++asked;
      return c.choice;
    };
    EXPECT_EQ(settlePayment(r, engine::LoanType::Fixed, PaymentState{amount, piMark}, engine.entry(), choose,
                            settlementCodes(t)),
              ComputeOutcome::Computed)
        << c.id;
    EXPECT_EQ(engine.codes, c.codes) << c.id;
    EXPECT_EQ(amount.units(), c.used) << c.id;
    EXPECT_EQ(piMark, ' ') << c.id << ": the mark is consumed by the call after the choice";
    // The choice is put once, and just when a payment was entered that differs from the computed
    // one; a zero or an equal payment settles without asking.
    EXPECT_EQ(asked, c.entered != 0 && c.entered != 91474 ? 1 : 0) << c.id;
    if (c.used == c.entered) {
      EXPECT_EQ(engine.paymentsSent.back(), c.entered) << c.id << ": the last call takes the entered payment";
    }
  }
}

TEST(Settlement, AGraduatedPlanWithoutAPaymentIsRefused) {
  LoanTerms t = fixedLoan();
  t.types.tick(box::kGpm2);
  Request r{};
  fillRequest(t, r);
  // This engine answers zero, which settlePayment reads by loan type: a refusal for the graduated
  // plan, a payment too small to show for the fixed loan.
  FakeEngine engine{0, {}, {}};
  Money amount;
  char piMark = ' ';
  EXPECT_EQ(settlePayment(r, loanTypeFields(t.types).type(), PaymentState{amount, piMark}, engine.entry(),
                          [] { return PaymentChoice::Calculated; }),
            ComputeOutcome::Refused);
  // the same zero payment on a fixed-rate loan of that amount is one that rounds to 0.00
  EXPECT_EQ(settlePayment(r, engine::LoanType::Fixed, PaymentState{amount, piMark}, engine.entry(),
                          [] { return PaymentChoice::Calculated; }),
            ComputeOutcome::NoPayment);
  EXPECT_TRUE(amount.isZero()) << "the payment amount is left as it came";
}

}  // namespace
}  // namespace kv::loan
