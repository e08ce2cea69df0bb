/*
 * Checks how a loan's payment is settled with the engine, by recording each request sent and the
 * record before and after it. A zero payment is calculated in one call, while an entered one is
 * first compared with the engine's own and, if they differ, the user or a chooser decides. Most
 * tests enter a loan, queue the keys, compute, and then read the request codes, the payment and
 * the cursor. The recorded calls add up, so a loop clears them before each case. The last tests
 * load the real engine module by name instead of going through the recorder.
 */
#include "compute_fixture.hpp"

#include "loan_file.hpp"
#include "screens/kva001e.hpp"

#include "loader/module_loader.hpp"

#include "screen/golden_screen.hpp"

#include <algorithm>

namespace kv::worksheet::testing {
namespace {

// 360 months at 10.500 % on 100,000.00: the engine's level payment is 914.74.
constexpr std::int64_t kAmount = 10000000;
// In thousandths of a percent. The amounts beside it are in cents.
constexpr std::int64_t kRate = 10500;
constexpr std::int64_t kLevelPayment = 91474;

using EngineCallTest = ComputeFixture;

TEST_F(EngineCallTest, PaymentZeroIsCalculatedInOneCallAndWrittenBack) {
  enterLoan("360", kRate, kAmount);
  EXPECT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_EQ(requestCodes(), "B");
  EXPECT_EQ(paymentAmount(), kLevelPayment);
  EXPECT_EQ(vt.presentCount(), 0) << "no screen is shown";
}

TEST_F(EngineCallTest, EnteredPaymentEqualToTheCalculatedOneNeedsNoConfirmation) {
  enterLoan("360", kRate, kAmount, kLevelPayment);
  EXPECT_EQ(compute(), ComputeOutcome::Computed);
  // Request 1 only asks for the calculated payment. As it equals the entered one, B follows with
  // no question asked.
  ASSERT_EQ(requestCodes(), "1B");
  EXPECT_EQ(calls[0].payment, 0) << "request 1 goes with a zero payment";
  EXPECT_EQ(paymentAmount(), kLevelPayment);
  EXPECT_EQ(vt.presentCount(), 0) << "KVA001E is not shown";
}

TEST_F(EngineCallTest, ConfirmationShowsBothPaymentsLongAndTheMarkBlank) {
  enterLoan("360", kRate, kAmount, 100000);
  // Without the reset, this X would count as the user's choice and Enter would keep the entered
  // payment.
  sheet.piMark = 'X';  // left over: the screen always starts with a blank mark
  EXPECT_EQ(compute("<Enter>"), ComputeOutcome::Computed);
  using namespace screens::kva001e;
  EXPECT_EQ(vt.textAt(19, 45, 17), "           914.74");
  EXPECT_EQ(vt.textAt(21, 45, 17), "         1,000.00");
  EXPECT_EQ(vt.textAt(15, 61, 1), " ");
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "KVA001E"));
}

TEST_F(EngineCallTest, EnterTakesTheCalculatedPayment) {
  enterLoan("360", kRate, kAmount, 100000);
  EXPECT_EQ(compute("<Enter>"), ComputeOutcome::Computed);
  EXPECT_EQ(requestCodes(), "1B");
  EXPECT_EQ(paymentAmount(), kLevelPayment);
  // The record agrees with the worksheet: both hold the engine's payment, not the 1,000.00
  // entered.
  EXPECT_EQ(requestPayment(), kLevelPayment);
}

TEST_F(EngineCallTest, MarkXKeepsTheEnteredPaymentWithRequestTwo) {
  enterLoan("360", kRate, kAmount, 100000);
  EXPECT_EQ(compute("X"), ComputeOutcome::Computed);
  ASSERT_EQ(requestCodes(), "12");
  EXPECT_EQ(calls[1].payment, 100000) << "request 2 carries the entered payment";
  EXPECT_EQ(paymentAmount(), 100000);
  EXPECT_EQ(sheet.piMark, ' ') << "the request consumed the mark";
  // a larger payment pays the loan off sooner
  EXPECT_LT(finalPeriod(sheet), 360);
}

// Keys that only bring KVA001E back; the choice made afterwards still counts.
TEST_F(EngineCallTest, EveryOtherKeyShowsTheConfirmationAgain) {
  for (const char* again : {" ", "<End>", "<F1>", "<F2>", "<F3>", "<F4>", "<F5>", "<F10>", "<PageUp>", "<PageDown>"}) {
    SCOPED_TRACE(again);
    calls.clear();
    // Entered again each time, since computing leaves its own payment in the worksheet.
    enterLoan("360", kRate, kAmount, 100000);
    // The key is pressed twice, to show that the screen that came back takes it the same way. X
    // then makes the choice.
    EXPECT_EQ(compute(std::string(again) + again + "X"), ComputeOutcome::Computed);
    EXPECT_EQ(requestCodes(), "12");
    EXPECT_EQ(paymentAmount(), 100000);
    // No key left over means that both presses were read by the confirmation.
    EXPECT_EQ(vt.keysLeft(), 0u);
  }
}

// The settlement without its screen: the chooser stands for KVA001E, the codes for a caller's own requests.
TEST_F(EngineCallTest, SettlementWithAChooserAndTheCallersRequestCodes) {
  struct Case {
    const char* id;
    std::int64_t entered;
    PaymentChoice choice;
    const char* codes;
    int choices;  // how often the chooser is asked
    std::int64_t used;
  };
  // The chooser is asked only when an entered payment differs from 914.74. In "enteredEqual" its
  // answer would be Entered, yet the code is A, because it is never asked.
  const Case cases[] = {
      {"computed", 0, PaymentChoice::Calculated, "A", 0, kLevelPayment},
      {"enteredEqual", kLevelPayment, PaymentChoice::Entered, "1A", 0, kLevelPayment},
      {"enteredKept", 100000, PaymentChoice::Entered, "1K", 1, 100000},
      {"calculatedChosen", 100000, PaymentChoice::Calculated, "1A", 1, kLevelPayment},
  };
  for (const Case& c : cases) {
    calls.clear();
    enterLoan("360", kRate, kAmount, c.entered);
    // settlePayment works on the record already filled, so this has to come first.
    fillRequest(sheet);
    int asked = 0;
    const auto choose = [&] {
      ++asked;
      EXPECT_EQ(requestPayment(), kLevelPayment) << c.id << ": the chooser sees the engine's own payment";
      return c.choice;
    };
    EXPECT_EQ(settlePayment(sheet, recordingEngine(), choose, SettlementCodes{.compute = 'A', .keepEntered = 'K'}),
              ComputeOutcome::Computed)
        << c.id;
    EXPECT_EQ(requestCodes(), c.codes) << c.id;
    EXPECT_EQ(asked, c.choices) << c.id;
    EXPECT_EQ(paymentAmount(), c.used) << c.id;
    EXPECT_EQ(vt.presentCount(), 0) << c.id << ": nothing is shown";
  }
}

TEST_F(EngineCallTest, SettlementRefusesAGraduatedPlanWithoutAPaymentAndShowsNothing) {
  // A rate of 10.510 %, for which plan 2 finds no factors, so the engine has no payment to give.
  enterLoan("360", 10510, kAmount, 0, {box::kGpm2});
  fillRequest(sheet);
  EXPECT_EQ(settlePayment(sheet, recordingEngine(), [] { return PaymentChoice::Calculated; }), ComputeOutcome::Refused);
  EXPECT_EQ(requestCodes(), "B");
  EXPECT_EQ(vt.presentCount(), 0);
  EXPECT_EQ(sheet.help.screenCode, '1') << "the help context is the screen's business";
}

TEST_F(EngineCallTest, ARepeatedCallSendsTheRecordAsThePreviousCallLeftIt) {
  // the engine rewrites a zero balloon term and the insurance basis: a second fill would undo that
  enterLoan("360", kRate, kAmount, 100000);
  ASSERT_EQ(compute("X"), ComputeOutcome::Computed);
  ASSERT_EQ(calls.size(), 2u);
  // The second record should be the first as the engine returned it, with only the request code
  // and the payment changed. Filling it again from the worksheet would bring the zero balloon term
  // back.
  auto expected = calls[0].after;
  expected[rq::requestCode.info.offset] = '2';
  write(Bytes(expected), rq::payment, rq::Money::fromUnits(100000));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), calls[1].before.begin()));
  // The balloon term went out as zero, and the engine made it 360.
  EXPECT_EQ(readText(ConstBytes(calls[1].before), TextField{rq::balloonMonths.info}), "360");
}

TEST_F(EngineCallTest, GraduatedPlanWithoutAPaymentGoesBackToTheRate) {
  // plan 2 takes its factors from the factor file, which has none for a rate off its grid
  enterLoan("360", 10510, kAmount, 0, {box::kGpm2});
  // Starts on another field, so that the cursor on the rate, field 6, can only be the refusal's
  // doing.
  sheet.entry.currentField = 3;
  vt.type("<End>");  // leaves the help window
  EXPECT_EQ(compute(), ComputeOutcome::Refused);
  EXPECT_EQ(requestCodes(), "B");
  EXPECT_EQ(sheet.help.screenCode, 'X');
  EXPECT_EQ(sheet.help.page, 1);
  EXPECT_EQ(sheet.entry.currentField, 6);
  EXPECT_TRUE(sheet.entry.cursorMark(screens::kva001::kRate));
  EXPECT_EQ(paymentAmount(), 0);
}

TEST_F(EngineCallTest, GraduatedPlanOnTheGridIsComputed) {
  enterLoan("360", kRate, kAmount, 0, {box::kGpm2});
  EXPECT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_GT(paymentAmount(), 0);
}

TEST_F(EngineCallTest, APaymentThatRoundsToZeroIsRefusedWithTheLoanKeptAndTheCursorOnTheAmount) {
  // 0.50 at 10.5 % over 360 months: 0.0046 a month
  struct Case {
    const char* id;
    std::int64_t payment;
    const char* keys;  // on KVA001E when the entered payment differs, then the help window's End
    ComputeOutcome expected;
  };
  const Case cases[] = {
      {"computed", 0, "<End>", ComputeOutcome::NoPayment},
      {"calculatedChosen", 1, "<Enter><End>", ComputeOutcome::NoPayment},
      {"enteredKept", 1, "X", ComputeOutcome::Computed},  // the user's own cent a month is the user's loan
  };
  for (const Case& c : cases) {
    calls.clear();
    enterLoan("360", kRate, 50, c.payment);
    // Taken before computing, to show that a refusal leaves every byte of the loan file record as
    // it was.
    const auto before = loanFileRecord(sheet);
    sheet.entry.currentField = screens::kva001::kDescription1;
    EXPECT_EQ(compute(c.keys), c.expected) << c.id;
    EXPECT_EQ(vt.keysLeft(), 0u) << c.id;
    if (c.expected == ComputeOutcome::Computed) {
      EXPECT_EQ(paymentAmount(), 1) << c.id;
      // The remaining checks are for a refusal, and this case was computed.
      continue;
    }
    EXPECT_TRUE(loanFileRecord(sheet) == before) << c.id << ": the loan was changed";
    EXPECT_EQ(sheet.help.screenCode, 'X') << c.id;
    EXPECT_EQ(sheet.help.page, 20) << c.id;
    EXPECT_EQ(sheet.entry.currentField, screens::kva001::kAmount) << c.id;
    EXPECT_TRUE(sheet.entry.cursorMark(screens::kva001::kAmount)) << c.id;
  }
}

TEST_F(EngineCallTest, OtherZeroPaymentsAreAccepted) {
  // With nothing borrowed a payment of zero is right, so it is not refused as one that rounds to
  // zero is.
  enterLoan("360", kRate, 0);
  EXPECT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_EQ(paymentAmount(), 0);
}

TEST_F(EngineCallTest, ProductionPathLoadsTheModuleByName) {
  {
    const auto held = loader::Module::load("KORVALD1", {KV_BIN_DIR});
    ASSERT_TRUE(held) << held.error();
    EXPECT_TRUE(engineModuleMapped()) << "the map check must see a loaded engine";
  }
  enterLoan("360", kRate, kAmount);
  EXPECT_EQ(computeLoan(program), ComputeOutcome::Computed);
  EXPECT_EQ(paymentAmount(), kLevelPayment);
  // Checked only where the release of a module can be seen.
  if (kReleaseObservable) {
    EXPECT_FALSE(engineModuleMapped());
  }
}

// 9,950,000.00 at 12 % for one month pays 10,049,500.00, more than the payment field holds: the engine gives no
// result, and the entry screen names the figure and keeps the loan as entered, the cursor on the amount.
TEST_F(EngineCallTest, APaymentPastItsFieldIsNamedAndTheLoanKept) {
  // Both ways in: with no payment the engine is asked to calculate it, and with 5,000.00 entered
  // it would be compared first. Either way the figure in the worksheet stays as it was.
  for (const std::int64_t entered : {std::int64_t{0}, std::int64_t{500000}}) {
    enterLoan("001", 12000, 995000000, entered);
    EXPECT_EQ(computeLoan(program), ComputeOutcome::Refused) << entered;
    EXPECT_EQ(paymentAmount(), entered);
    EXPECT_EQ(vt.presentCount(), 0) << "no confirmation of a payment the engine did not give";
    EXPECT_EQ(sheet.entry.messageText.substr(0, 47), "THE PAYMENT 10049500.00 DOES NOT FIT ITS FIELD ");
    EXPECT_EQ(sheet.entry.currentField, screens::kva001::kAmount);
    EXPECT_TRUE(sheet.entry.cursorMark(screens::kva001::kAmount));
    EXPECT_EQ(sheet.engineConsole, "");
  }
}

TEST_F(EngineCallTest, AMissingEngineModuleNamesIt) {
  const auto empty = std::filesystem::temp_directory_path() / "kv_compute_no_modules";
  // An empty directory on the module path leaves the loader nothing to find.
  std::filesystem::create_directories(empty);
  ::setenv("KORVALD_MODULE_PATH", empty.c_str(), 1);
  enterLoan("360", kRate, kAmount);
  try {
    computeLoan(program);
    // Reached only if computeLoan returns. The missing module has to end in an exception, not in
    // an outcome.
    FAIL() << "computed without an engine";
  } catch (const ModuleLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("KORVALD1"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kv::worksheet::testing
