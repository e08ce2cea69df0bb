// The term table as the fronts read it: every value lands in its member by its row's form, a loan file's terms
// are changed only where a value is given, and the checks refuse in the worksheet's one order.
#include "loan/check_loan.hpp"
#include "loan/given_loan.hpp"
#include "loan/term_table.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace kv::loan {
namespace {

// For tests that give every value directly: an attempt to open a loan file would come back as an
// input error and fail the test.
LoanFileOpener noFiles() {
  return [](const std::string&, std::string&) -> Checked<LoanFileTerms> {
    return InputError{"--loan", "no files here"};
  };
}

// The least a loan needs to pass the checks, as typed text: 100,000.00 at 10.5 % over 360 months.
// Each name maps to a list of texts, and the tests add to or overwrite single entries.
TermValues fixedValues() { return {{"amount", {"100,000"}}, {"rate", {"10.5"}}, {"term", {"360"}}}; }

// Checks the table against its own lookups, so a new row with a repeated name, or with a form that
// does not match its member, fails here.
TEST(TermTable, NamesEveryRowOnceAndEveryPlainRowHasItsMember) {
  std::set<std::string_view> names;
  for (const TermRow& row : termRows()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    // Addresses are compared: the lookup must return the table's own row, not an equal one
    // elsewhere.
    EXPECT_EQ(findTermRow(row.name), &row);
    const bool plain = row.form != Form::Own;
    // A row of form Own must hold no member, and a row of another form must hold one.
    EXPECT_EQ(plain, !std::holds_alternative<std::monostate>(row.member)) << row.name;
    // Lookup by term is tested where a row has a term of its own; rows with Term::None and the
    // StepRate row are passed over.
    if (row.term != Term::None && row.term != Term::StepRate) {
      EXPECT_EQ(termRowOf(row.term), &row) << row.name;
    }
  }
}

// Each plain value given alone lands in its own member and nowhere else: a row's member that points at the
// wrong term shows here.
struct PlainCase {
  const char* name;
  const char* text;
  // Compares in stored units: "5.5" as a rate is 5500, "1,234.56" as money is 123456 cents, and
  // "36" as months stays 36.
  std::function<bool(const LoanTerms&)> landed;
};

TEST(TermTable, EachPlainValueLandsInItsMember) {
  const PlainCase cases[] = {
      {"balloon", "120", [](const LoanTerms& t) { return t.balloonMonths.units() == 120; }},
      {"payment", "1,234.56", [](const LoanTerms& t) { return t.payment.units() == 123456; }},
      {"index-used", "ONE YEAR CMT", [](const LoanTerms& t) { return t.adjustable.indexUsed == "ONE YEAR CMT"; }},
      {"index-date", "010590", [](const LoanTerms& t) { return t.adjustable.indexDate == "010590"; }},
      {"index", "5.5", [](const LoanTerms& t) { return t.adjustable.index.units() == 5500; }},
      {"margin", "2.75", [](const LoanTerms& t) { return t.adjustable.margin.units() == 2750; }},
      {"rate-increase-cap", "2", [](const LoanTerms& t) { return t.adjustable.increaseCap.units() == 2000; }},
      {"max-rate", "15", [](const LoanTerms& t) { return t.adjustable.maxRate.units() == 15000; }},
      {"rate-decrease-cap", "1", [](const LoanTerms& t) { return t.adjustable.decreaseCap.units() == 1000; }},
      {"min-rate", "4", [](const LoanTerms& t) { return t.adjustable.minRate.units() == 4000; }},
      {"first-rate-change", "36", [](const LoanTerms& t) { return t.adjustable.firstRateChange.units() == 36; }},
      {"rate-change-frequency", "12", [](const LoanTerms& t) { return t.adjustable.rateFrequency.units() == 12; }},
      {"first-payment-change", "37", [](const LoanTerms& t) { return t.adjustable.firstPaymentChange.units() == 37; }},
      {"payment-change-frequency", "6", [](const LoanTerms& t) { return t.adjustable.paymentFrequency.units() == 6; }},
      {"max-payment-change", "7.5", [](const LoanTerms& t) { return t.adjustable.maxPaymentChange.units() == 7500; }},
      {"max-balance", "125", [](const LoanTerms& t) { return t.adjustable.maxBalance.units() == 125; }},
      {"projected-rate", "9.125", [](const LoanTerms& t) { return t.adjustable.projectedRate.units() == 9125; }},
      {"qualifying-rate", "8", [](const LoanTerms& t) { return t.equal.qualifyingRate.units() == 8000; }},
      {"payment-change", "25", [](const LoanTerms& t) { return t.equal.paymentChange.units() == 25; }},
      {"loan-date", "010190", [](const LoanTerms& t) { return t.dates.loanDate == "010190"; }},
      {"first-payment", "030190", [](const LoanTerms& t) { return t.dates.firstPaymentDate == "030190"; }},
      {"prepaid-finance-charge", "200", [](const LoanTerms& t) { return t.dates.prepaidFinanceCharge == 20000; }},
  };
  // The same loan without the extra value. Each case must fail its test on this one, so a text
  // equal to what the plain loan already holds would prove nothing; pick a different value when
  // adding a case.
  const Checked<GivenLoan> plainLoan = readGivenLoan(fixedValues(), noFiles());
  ASSERT_TRUE(plainLoan.ok());
  for (const PlainCase& c : cases) {
    TermValues values = fixedValues();
    values[c.name] = {c.text};
    // The loan date goes in together with a later first payment date, so this case is not given
    // quite alone.
    if (std::string(c.name) == "loan-date") values["first-payment"] = {"030190"};
    const Checked<GivenLoan> given = readGivenLoan(values, noFiles());
    ASSERT_TRUE(given.ok()) << c.name << ": " << given.error().line();
    EXPECT_TRUE(c.landed(given.value().terms)) << c.name;
    EXPECT_FALSE(c.landed(plainLoan.value().terms)) << c.name << " holds it without being given";
  }
}

TEST(TermTable, ValuesGivenWithALoanFileChangeOnlyTheirTerms) {
  LoanTerms file;
  file.termMonths = Months::fromUnits(180);
  file.noteRate = Rate::fromUnits(9000);
  file.loanAmount = Money::fromUnits(5000000);
  file.description = {"SAVED", "", ""};
  // Stands in for the file system: it returns the terms above for whatever name is asked, and sets
  // the name that later messages show.
  const LoanFileOpener opener = [&](const std::string& value, std::string& name) -> Checked<LoanFileTerms> {
    name = value + ".KV$";
    return LoanFileTerms{file, false};
  };
  const Checked<GivenLoan> given = readGivenLoan({{"loan", {"ONE"}}, {"rate", {"8.5"}}}, opener);
  ASSERT_TRUE(given.ok()) << given.error().line();
  const GivenLoan& g = given.value();
  EXPECT_EQ(g.terms.noteRate.units(), 8500);
  EXPECT_EQ(g.terms.termMonths.units(), 180);
  EXPECT_EQ(g.terms.description[0], "SAVED");
  // A value typed by the user is located by its option and one from the file by the file's name,
  // so a refusal can point to the place to correct.
  EXPECT_EQ(g.where("rate"), "--rate");
  EXPECT_EQ(g.where("term"), "ONE.KV$: term");
}

// One refusal each, then two together: the one earlier in the worksheet's order is told.
TEST(CheckLoan, RefusesInTheWorksheetsOrder) {
  // A refusal can come from reading the values or from checking the loan; both are turned into one
  // line of text, and an empty text means the loan passed.
  const auto refusal = [](TermValues values) -> std::string {
    Checked<GivenLoan> given = readGivenLoan(values, noFiles());
    if (!given) return given.error().line();
    const auto e = checkGivenLoan(given.value());
    return e ? e->line() : "";
  };
  TermValues badCombination = fixedValues();
  badCombination["type"] = {"gem+step"};
  TermValues stepNoRows = fixedValues();
  stepNoRows["type"] = {"step"};
  TermValues bothWrong = badCombination;
  bothWrong["term"] = {"400"};
  // The margin is wrong for a step loan, and the step rows are missing too. The margin is told, so
  // values that the type does not use are refused before the rows are looked at.
  TermValues unusedAndStep = stepNoRows;
  unusedAndStep["margin"] = {"2"};
  TermValues chargeAndType = badCombination;
  // The charge is 100,000.00, exactly the loan amount, so it is refused, and before the
  // combination of types.
  chargeAndType["prepaid-finance-charge"] = {"100000"};
  EXPECT_EQ(refusal(fixedValues()), "");
  EXPECT_EQ(refusal(stepNoRows), "--step: a step or buydown loan needs at least one row");
  EXPECT_EQ(refusal(bothWrong), "--term: must be from 1 to 360");
  EXPECT_EQ(refusal(unusedAndStep), "--margin: only for adjustable loans");
  EXPECT_EQ(refusal(chargeAndType), "--prepaid-finance-charge: must be less than the loan amount");
  EXPECT_NE(refusal(badCombination).find("--type: this combination is not accepted"), std::string::npos);
}

// checkLoan changes the loan it is given, but fills in the defaults after the last check. A
// maximum filled in before a refusal would look like one the user gave, and would be kept when the
// index or margin was corrected.
TEST(CheckLoan, AppliesTheAdjustableDefaultsOnlyOnceTheChecksPass) {
  LoanTerms t;
  t.termMonths = Months::fromUnits(360);
  t.noteRate = Rate::fromUnits(9000);
  t.loanAmount = Money::fromUnits(10000000);
  t.types.tick(box::kAdjustable);
  t.adjustable.index = Rate::fromUnits(6000);
  t.adjustable.margin = Rate::fromUnits(2530);
  EXPECT_EQ(checkLoan(t), (TermError{Term::FirstRateChange, Refusal::Missing}));
  EXPECT_TRUE(t.adjustable.maxRate.isZero());
  t.adjustable.firstRateChange = t.adjustable.rateFrequency = Months::fromUnits(12);
  t.adjustable.firstPaymentChange = t.adjustable.paymentFrequency = Months::fromUnits(12);
  // 31 February 1990 does not exist; with the change months now filled in, the index date is the
  // next thing refused.
  t.adjustable.indexDate = "023190";
  EXPECT_EQ(checkLoan(t), (TermError{Term::IndexDate, Refusal::NotADate}));
  t.adjustable.indexDate = "022890";
  EXPECT_EQ(checkLoan(t), std::nullopt);
  // 6.000 + 2.530 = 8.530, and the nearest eighth is 8.500, as 8.625 is further off.
  EXPECT_EQ(t.adjustable.maxRate.units(), 8530);
  EXPECT_EQ(t.adjustable.projectedRate.units(), 8500);
}

}  // namespace
}  // namespace kv::loan
