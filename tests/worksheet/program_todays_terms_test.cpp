// The caps and index path (KVA001X, F6 on KVA001B) and the property and escrow (KVA001O, F8 on the entry
// screen): what is typed there reaches the loan model, is refused with its field and reason, and goes into a loan
// file and comes back in the forms kvcalc writes.
#include "program_fixture.hpp"

#include "loan_file.hpp"
#include "loan_file_terms.hpp"
#include "loan_terms.hpp"
#include "term_screens.hpp"
#include "todays_terms.hpp"

#include "screen/golden_screen.hpp"

namespace kv::worksheet::testing {
namespace {

namespace r = screens::kva001x;
namespace o = screens::kva001o;
namespace b = screens::kva001b;

class TodaysTermScreens : public ProgramParts {
 protected:
  void SetUp() override {
    ProgramParts::SetUp();
    sheet.entry.setUnits(screens::kva001::kTerm, 360);
    sheet.entry.setUnits(screens::kva001::kRate, 3000);
    sheet.entry.setUnits(screens::kva001::kAmount, 22'500'000);
    tick({box::kAdjustable});
  }
};

TEST_F(TodaysTermScreens, ScreensArePaintedFromTheirDefinitions) {
  EXPECT_THROW(showCappedRates(program, true), screen::InputClosed);
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "program_KVA001X"));
  EXPECT_THROW(showPropertyAndEscrow(program), screen::InputClosed);
  EXPECT_TRUE(screen::matchesGoldenScreen(vt, "program_KVA001O"));
}

TEST_F(TodaysTermScreens, F1ShowsThePageOfTheFieldUnderTheCursor) {
  // field n's page n: the rounding, row 2's period, and the association dues of the property and escrow
  const struct {
    std::string keys;
    bool caps;
    std::string page;
  } cases[] = {
      {"<F1>", true, "001 C"},
      {"<Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><F1>", true, "009 C"},
      {"<Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><F1>", true, "014 C"},  // row 2's period
      {"<Tab><Tab><Tab><Tab><F1>", false, "005 O"},
  };
  for (const auto& k : cases) {
    vt.type(k.keys);
    if (k.caps) EXPECT_THROW(showCappedRates(program, true), screen::InputClosed) << k.page;
    else EXPECT_THROW(showPropertyAndEscrow(program), screen::InputClosed) << k.page;
    EXPECT_EQ(helpPage(), k.page);
  }
}

TEST_F(TodaysTermScreens, F6OnTheAdjustableTermsTypesAFiveOneThatTheLoanIsComputedOn) {
  // KVA001B's index first, then F6: the caps screen shows it; margin, caps 2/2/5, 60 fixed months; a path of two
  // rows by period
  vt.type("<Tab><Tab>2.25<F6>");
  vt.type("<Tab>2.75<Tab>2<Tab>2<Tab>5<Tab><Tab>60<Tab><Tab><Tab><Tab>61<Tab><Tab>1.13<Tab>73<Tab><Tab>3.5<F3>");
  showAdjustableTerms(program, true);
  ASSERT_TRUE(holdsCaps(sheet));
  const loan::LoanTerms terms = loanTermsOf(sheet);
  ASSERT_TRUE(terms.cappedRates);
  const loan::CappedRates& c = *terms.cappedRates;
  EXPECT_EQ(c.index.units(), 2250);
  EXPECT_EQ(c.margin.units(), 2750);
  EXPECT_EQ(sheet.adjustableTerms.units(b::kMargin), 2750) << "the margin typed on the caps is KVA001B's";
  EXPECT_EQ(c.firstCap.units(), 2000);
  EXPECT_EQ(c.lifetimeCap.units(), 5000);
  EXPECT_EQ(c.fixedMonths, 60);
  EXPECT_EQ(c.changeMonths, 12);
  EXPECT_EQ(c.rounding, loan::RateRounding::Nearest);
  ASSERT_EQ(c.indexPath.size(), 2u);
  EXPECT_EQ(c.indexPath[1], (loan::IndexValue{73, loan::Rate::fromUnits(3500)}));
  EXPECT_FALSE(checkCappedRatesOfSheet(sheet));
  // beside another type the caps are refused: they would make it a step loan of their own
  tick({box::kAdjustable, box::kBiweekly});
  ASSERT_TRUE(checkCappedRatesOfSheet(sheet));
  EXPECT_EQ(checkCappedRatesOfSheet(sheet)->term, "first-cap");
  // the adjustable box gone, no caps reach the model
  tick({});
  EXPECT_FALSE(loanTermsOf(sheet).cappedRates);
}

TEST_F(TodaysTermScreens, ContradictionsShowTheFieldsPageThenTheReasonWithTheCursorOnIt) {
  struct Case {
    const char* id;
    std::string keys;  // from the index field
    std::string page;
    int field;
    std::string reason;
  };
  const Case cases[] = {
      {"lifetimeBelowFirst", "<Tab>2.75<Tab>2<Tab>2<Tab>1<Tab><Tab>60<F3>", "005 C", r::kLifetimeCap,
       "LIFETIME CAP: THE LIFETIME CAP 1.000 IS BELOW THE FIRST CAP 2.000"},
      {"floorAboveTheFirstRate", "<Tab>2.75<Tab>2<Tab>2<Tab>5<Tab>4<Tab>60<F3>", "006 C", r::kFloor,
       "FLOOR: IS ABOVE THE FIRST RATE 3.000"},
      {"pathStartsAfterTheFirstChange", "<Tab>2.75<Tab>2<Tab>2<Tab>5<Tab><Tab>60<Tab><Tab><Tab><Tab>73<Tab><Tab>1",
       "011 C", r::periodField(1), "INDEX PATH: DOES NOT COVER THE TERM"},
      {"periodAndDate", "<Tab>2.75<Tab>2<Tab>2<Tab>5<Tab><Tab>60<Tab><Tab><Tab><Tab>61<Tab>011530<Tab>1", "011 C",
       r::periodField(1), "INDEX PATH: GIVES A ROW A PERIOD AND A DATE"},
      {"dateWithoutAFirstPayment", "<Tab>2.75<Tab>2<Tab>2<Tab>5<Tab><Tab>60<Tab><Tab><Tab><Tab><Tab>011530<Tab>1",
       "011 C", r::periodField(1), "INDEX PATH: IS GIVEN BY DATE: THE LOAN NEEDS A FIRST PAYMENT DATE"},
  };
  for (const Case& k : cases) {
    clearCappedRates(sheet);
    vt.type(k.keys + "<F3>");
    EXPECT_THROW(showCappedRates(program, true), screen::InputClosed) << k.id;
    EXPECT_EQ(helpPage(), k.page) << k.id;
    vt.type("<F3><End>");
    EXPECT_THROW(showCappedRates(program, false), screen::InputClosed) << k.id;
    EXPECT_TRUE(cursorIn(screens::kKva001x, k.field)) << k.id;
    EXPECT_EQ(vt.textAt(screen::kMessageRow, 1, static_cast<int>(k.reason.size())), k.reason) << k.id;
  }
}

TEST_F(TodaysTermScreens, TheLoanFileKeepsCapsDatesPropertyAndEscrowInKvcalcsFormsAndReadsThemBack) {
  loan::CappedRates caps;
  caps.index = loan::Rate::fromUnits(2250);
  caps.margin = loan::Rate::fromUnits(2750);
  caps.firstCap = caps.periodicCap = loan::Rate::fromUnits(2000);
  caps.lifetimeCap = loan::Rate::fromUnits(5000);
  caps.floor = loan::Rate::fromUnits(1000);
  caps.fixedMonths = 60;
  caps.changeMonths = 12;
  caps.rounding = loan::RateRounding::Up;
  caps.interestOnlyMonths = 24;
  caps.indexPath = {loan::IndexValue{0, loan::Rate::fromUnits(1130), *loan::calendarDate("011530")},
                    loan::IndexValue{0, loan::Rate::fromUnits(3500), *loan::calendarDate("011531")}};
  putCappedRates(sheet, caps);
  putProperty(sheet, loan::PropertyTerms{loan::Money::fromUnits(25'000'000), true});
  putEscrow(sheet, loan::EscrowTerms{loan::Money::fromUnits(300'000), loan::Money::fromUnits(120'000),
                                     loan::Money::fromUnits(60'000)});
  const loan::LoanTerms before = loanTermsOf(sheet);
  const std::string bytes = loanFileBytes(loanFileOf(sheet));

  LoanFile file;
  ASSERT_EQ(parseLoanFile(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), &file).kind,
            LoanFileFault::Kind::None);
  // the same fields kvcalc writes for these terms
  for (const LoanFileField& field : termFieldsOf(before)) {
    const LoanFileField* found = findLoanFileField(file.fields, field.tag);
    ASSERT_NE(found, nullptr) << field.tag;
    EXPECT_EQ(found->data, field.data) << field.tag;
  }
  Worksheet back;
  initialiseWorksheet(back, program.settings);
  applyLoanFile(back, file);
  const loan::LoanTerms after = loanTermsOf(back);
  EXPECT_EQ(after.cappedRates, before.cappedRates);
  EXPECT_EQ(after.property, before.property);
  EXPECT_EQ(after.escrow, before.escrow);
  // and kvcalc's reading of the same file gives the same terms
  loan::LoanTerms read = loanTermsOf(back);
  ASSERT_FALSE(applyTermFields(file, read));
  EXPECT_EQ(read.cappedRates->indexPath, before.cappedRates->indexPath);

  // cleared, the loan is the file it always was: the record alone
  initialiseWorksheet(back, program.settings);
  EXPECT_EQ(loanFileBytes(loanFileOf(back)).size(), kLoanFileSize);
}

TEST_F(TodaysTermScreens, ADamagedFieldOfTodaysTermsIsNotALoanFile) {
  putProperty(sheet, loan::PropertyTerms{loan::Money::fromUnits(25'000'000), false});
  LoanFile file = loanFileOf(sheet);
  ASSERT_EQ(file.fields.size(), 1u);
  file.fields[0].data[10] = '5';  // 75 %: neither 78 nor 80
  const std::string bytes = loanFileBytes(file);
  const LoanFileFault fault =
      loanFileFault(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(fault.kind, LoanFileFault::Kind::Fields);
  EXPECT_EQ(fault.size, kLoanFileSize) << "told by where the field starts, right after the record";
}

}  // namespace
}  // namespace kv::worksheet::testing
