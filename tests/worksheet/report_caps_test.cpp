// F4's report of a loan typed on the caps screen prints the caps block, as kvcalc's report does for the same
// terms, and none of the projection's fields.
#include "compute_fixture.hpp"

#include "report.hpp"

#include "screens/kva001x.hpp"

namespace kv::worksheet::testing {
namespace {

namespace x = screens::kva001x;

class CapsReport : public ComputeFixture {};

TEST_F(CapsReport, TheReportOfALoanOnCapsPrintsItsCapsAndPath) {
  // 225,000.00 at 3.000 % over 360, a 5/1 with 2/2/5 caps on 2.250 + 2.750, the index 3.500 from period 61
  enterLoan("360", 3000, 22'500'000, 0, {box::kAdjustable});
  screen::ScreenControl& c = sheet.cappedRates;
  c.setUnits(x::kIndex, 2250);
  c.setUnits(x::kMargin, 2750);
  c.setUnits(x::kFirstCap, 2000);
  c.setUnits(x::kPeriodicCap, 2000);
  c.setUnits(x::kLifetimeCap, 5000);
  c.setUnits(x::kFixedMonths, 60);
  c.setUnits(x::kChangeMonths, 12);
  c.setField(x::kRounding, "N");
  c.setUnits(x::periodField(1), 1);
  c.setUnits(x::indexField(1), 2250);
  c.setUnits(x::periodField(2), 61);
  c.setUnits(x::indexField(2), 3500);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  const std::string report = reportBytes(sheet, program.settings, "01/04/27", "12:00:00");
  for (const char* line : {
           "                        INDEX %: BY INDEX PATH      MARGIN %:  2.750            \r\n",
           "                    FIRST CAP %:  2.000       PERIODIC CAP %:  2.000            \r\n",
           "                 LIFETIME CAP %:  5.000                                         \r\n",
           "                 MINIMUM RATE %:  2.750       MAXIMUM RATE %:  8.000            \r\n",
           "                 FIXED (months):  60   CHANGE EVERY (months):  12               \r\n",
           "  FROM PERIOD:   1       INDEX %:  2.250  FROM PERIOD:  61       INDEX %:  3.500\r\n",
       }) {
    EXPECT_NE(report.find(line), std::string::npos) << line << report.substr(0, 3000);
  }
  for (const char* text : {"INCREASE CAP", "PROJECTED RATE", "MAXIMUM LOAN BALANCE", "1st PAYMENT CHANGE"}) {
    EXPECT_EQ(report.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kv::worksheet::testing
