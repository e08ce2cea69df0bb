// The premium on F6 goes to the engine only when it is not the default one, so a loan nobody changed is sent, and
// computed, as it always was. The premiums are the engine's worked examples for 100,000.00 at 10.500 % over 360
// (basis L: 100,000.00 x 0.25 % / 12 = 20.83 every period, 7,498.80 in 360).
#include "compute_fixture.hpp"

#include "loan_terms.hpp"
#include "report.hpp"
#include "report_pdf.hpp"
#include "term_screens.hpp"

#include "loan/request_fill.hpp"

#include "screens/kva001d.hpp"

#include <algorithm>

namespace kv::worksheet::testing {
namespace {

namespace d = screens::kva001d;
constexpr std::int64_t kAmount = 10000000;
constexpr std::int64_t kRate = 10500;

struct Row {
  std::int64_t rate, months;
};

struct PremiumCase {
  const char* id;
  char basis;                 // as typed on F6
  std::vector<Row> rows;      // F6's rows 1, 2, ...; {0, 0} a blank row
  char sentBasis;             // the request's basis byte before the call: 0 when nothing is sent
  std::vector<Row> sentRows;  // the request's rows before the call
  // schedule rows 1, 13 and 121 and the total; -1 where no worked figure is at hand
  std::int64_t premium1, premium13, premium121;
  std::int64_t totalInsurance;
};

std::ostream& operator<<(std::ostream& os, const PremiumCase& c) { return os << c.id; }

class PremiumTest : public ComputeFixture, public ::testing::WithParamInterface<PremiumCase> {
 protected:
  void enterPremium(char basis, const std::vector<Row>& rows) {
    sheet.dates.setField(d::kPremiumBasis, std::string(1, basis));
    for (int r = 1; r <= d::kPremiumRows; ++r) {
      const auto at = static_cast<std::size_t>(r - 1);
      sheet.dates.setUnits(d::premiumRateField(r), at < rows.size() ? rows[at].rate : 0);
      sheet.dates.setUnits(d::premiumMonthsField(r), at < rows.size() ? rows[at].months : 0);
    }
  }
  std::int64_t premiumIn(int period) const {
    return read(ConstBytes(sheet.request),
                rq::schedule.at(static_cast<std::size_t>(period), rq::schedule_row::insurance))
        .units();
  }
};

// clang-format off
const PremiumCase kPremiumCases[] = {
    // the default is not sent: the request holds what the initialisation left, and the engine takes its own row
    {"defaultNotSent", 'F', {{2500, 360}},              '\0', {},                     2079, 2068, -1,   545952},
    {"none",           'N', {{2500, 360}},              ' ',  {},                     0,    0,    0,    0},
    {"onTheAmount",    'L', {{2500, 360}},              'L',  {{2500, 360}},          2083, 2083, 2083, 749880},
    {"yearly",         'A', {{2500, 360}},              'A',  {{2500, 360}},          2073, 2061, -1,   -1},
    {"twoRows",        'F', {{5000, 120}, {2500, 240}}, 'F',  {{5000, 120}, {2500, 240}}, 4157, -1,   1895, 787356},
    // a blank row is no row: the engine would put its own default into a blank first row
    {"blankRowPassedOver", 'F', {{0, 0}, {5000, 120}, {0, 0}, {2500, 240}}, 'F', {{5000, 120}, {2500, 240}},
                                                                                      4157, -1,   1895, 787356},
};
// clang-format on

TEST_P(PremiumTest, GoesToTheEngineOnlyWhenItIsNotTheDefault) {
  const PremiumCase& c = GetParam();
  enterLoan("360", kRate, kAmount);
  enterPremium(c.basis, c.rows);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  const ConstBytes before(calls.at(0).before);
  EXPECT_EQ(readChar(before, rq::insuranceBasis), c.sentBasis);
  for (std::size_t k = 1; k <= rq::insuranceRates.count; ++k) {
    SCOPED_TRACE(k);
    const ConstBytes row = bytesOf(before, rq::insuranceRates.at(k, rq::insurance_row::rate).info);
    if (k > c.sentRows.size()) {
      EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](unsigned char b) { return b == 0; })) << "not sent";
      continue;
    }
    EXPECT_EQ(read(before, rq::insuranceRates.at(k, rq::insurance_row::rate)).units(), c.sentRows[k - 1].rate);
    EXPECT_EQ(read(before, rq::insuranceRates.at(k, rq::insurance_row::months)).units(), c.sentRows[k - 1].months);
  }
  EXPECT_EQ(premiumIn(1), c.premium1);
  if (c.premium13 >= 0) {
    EXPECT_EQ(premiumIn(13), c.premium13);
  }
  if (c.premium121 >= 0) {
    EXPECT_EQ(premiumIn(121), c.premium121);
  }
  if (c.totalInsurance >= 0) {
    EXPECT_EQ(read(ConstBytes(sheet.request), rq::totalInsurance).units(), c.totalInsurance);
  }
  EXPECT_EQ(paymentAmount(), 91474) << "the premium never changes the payment";
}

INSTANTIATE_TEST_SUITE_P(Cases, PremiumTest, ::testing::ValuesIn(kPremiumCases),
                         [](const auto& i) { return std::string(i.param.id); });

// Back to the default after another premium, the record is again byte for byte that of a worksheet that never
// had another one: what the engine wrote back for the other premium does not stay.
TEST_F(PremiumTest, TheDefaultAfterAnotherLeavesTheRecordAsIfThereHadBeenNoOther) {
  enterLoan("360", kRate, kAmount);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  const auto firstAfter = calls.back().after;
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_EQ(calls.back().after, firstAfter) << "a second computation of the same loan";

  enterPremium('A', {{5000, 120}, {2500, 240}, {1000, 100}});
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  ASSERT_NE(calls.back().after, firstAfter);
  clearPremium(sheet);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_EQ(calls.back().after, firstAfter);
  EXPECT_EQ(premiumOf(sheet), std::nullopt);
}

// For every kind of loan the default premium's record is the one the program sent before the premium could be
// chosen: a second computation, filled as it was then (the request's premium fields left as the engine wrote
// them back), gives the bytes the program now gives, and so does the default after another premium.
TEST_F(PremiumTest, EveryKindWithTheDefaultPremiumKeepsItsRecordByteForByte) {
  using namespace box;
  const std::pair<const char*, std::vector<int>> kinds[] = {
      {"fixed", {}},
      {"biweekly", {kBiweekly}},
      {"gem", {kGem}},
      {"step", {kStepRate}},
      {"buydown", {kBuydown}},
      {"equal", {kEqual}},
      {"adjustable", {kAdjustable}},
      {"gpm3", {kGpm3}},
      {"interestOnlyThenStep", {kInterestOnly, kStepRate}},
  };
  for (const auto& [id, boxes] : kinds) {
    SCOPED_TRACE(id);
    sheet.request.fill(0);
    calls.clear();
    enterLoan("360", kRate, kAmount);
    for (const int k : boxes) sheet.entry.setField(screens::kva001::boxField(k), "X");
    enterSteps({{8500, 12, 360, 'O'}, {9500, 12, 360, 'R'}, {10500, 336, 360, 'R'}});
    enterEqualTerms(8000, 13);
    enterAdjustableTerms();
    clearPremium(sheet);
    // each computation computes the payment: an entered one would ask which to use
    const auto computeAgain = [this] {
      sheet.entry.setUnits(screens::kva001::kPayment, 0);
      return compute();
    };
    ASSERT_EQ(computeAgain(), ComputeOutcome::Computed);
    sheet.entry.setUnits(screens::kva001::kPayment, 0);
    // the fill of before: the premium fields as the first call left them
    std::array<unsigned char, rq::kSize> before = sheet.request;
    loan::fillRequest(loanTermsOf(sheet), before);
    writeChar(Bytes(before), rq::requestCode, 'B');
    callEngineModule(before.data());
    ASSERT_EQ(computeAgain(), ComputeOutcome::Computed);
    EXPECT_EQ(calls.back().after, before) << "a second computation as it always was";

    enterPremium('N', {});
    ASSERT_EQ(computeAgain(), ComputeOutcome::Computed);
    clearPremium(sheet);
    ASSERT_EQ(computeAgain(), ComputeOutcome::Computed);
    EXPECT_EQ(calls.back().after, before) << "the default again after none";
  }
}

// The report and the summary name a premium chosen on F6, in kvcalc's words; the default one's report and summary
// stay as they always were.
TEST_F(PremiumTest, TheReportAndTheSummaryNameAChosenPremium) {
  struct Case {
    const char* id;
    char basis;
    std::vector<Row> rows;
    std::vector<std::string> report;   // the lines under Payment Amount
    std::vector<std::string> summary;  // the summary's last lines
  };
  const Case cases[] = {
      {"default", 'F', {{2500, 360}}, {}, {}},
      {"none", 'N', {{2500, 360}}, {"      Insurance premium: none"}, {"MORTGAGE INSURANCE: none"}},
      {"twoRows",
       'L',
       {{5000, 120}, {2500, 240}},
       {"      Insurance premium: L, 0.5000 % a year for 120 periods",
        "                         0.2500 % a year for 240 periods"},
       {"MORTGAGE INSURANCE: L, 0.5000 % a year for 120 periods;",
        "                    0.2500 % a year for 240 periods"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    enterLoan("360", kRate, kAmount);
    enterPremium(c.basis, c.rows);
    ASSERT_EQ(compute(), ComputeOutcome::Computed);
    const std::string report = reportBytes(sheet, program.settings, "01/04/27", "12:00:00");
    EXPECT_EQ(report.find("Insurance premium:") != std::string::npos, !c.report.empty());
    const std::size_t payment = report.find("\r\n", report.find("Payment Amount:")) + 2;
    for (std::size_t k = 0; k < c.report.size(); ++k) {
      const std::string line = report.substr(payment + 82 * k, 80);
      EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.report[k]);
    }
    const std::vector<std::string> summary = worksheetSummary(sheet);
    EXPECT_EQ(premiumSummaryLines(sheet), c.summary);
    if (!c.summary.empty()) {
      EXPECT_EQ(std::vector<std::string>(summary.end() - static_cast<std::ptrdiff_t>(c.summary.size()), summary.end()),
                c.summary);
    }
  }
}

// The loan that showed 7.612 % on the worksheet while kvcalc gave 7.362 % without insurance: N on F6 agrees with
// kvcalc's --insurance none (and the default with kvcalc's default).
TEST_F(PremiumTest, NoneGivesTheRateKvcalcGivesWithoutInsurance) {
  for (const auto& [basis, rate] : {std::pair{'F', 7612}, std::pair{'N', 7362}}) {
    SCOPED_TRACE(basis);
    enterLoan("360", 7250, 25000000);
    sheet.dates.setField(d::kLoanDate, "010127");
    sheet.dates.setField(d::kFirstPaymentDate, "030127");
    sheet.dates.setUnits(d::kPrepaidCharge, 420000);
    enterPremium(basis, {{2500, 360}});
    ASSERT_EQ(compute(), ComputeOutcome::Computed);
    EXPECT_EQ(read(ConstBytes(sheet.request), rq::annualPercentageRate).units(), rate);
  }
}

}  // namespace
}  // namespace kv::worksheet::testing
