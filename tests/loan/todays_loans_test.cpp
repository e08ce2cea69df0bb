// Today's loans through the loan model and the engine in-process: capped adjustable rates run as step rows,
// mortgage insurance ended by the loan-to-value ratio, escrow and the Loan Estimate's figures.
//
// The figures were worked by hand with Python's decimal (ROUND_HALF_UP, ROUND_DOWN) from the level payment's
// stated precisions (so 225,000.00 at 3.000 % over 360 pays 948.61, where the textbook formula rounds to
// 948.60), the interest rounded half up each month, the balance recast over the periods left at each change,
// and the premium at 0.2500 % of the balance levelled by the year.
#include "loan/capped_rates.hpp"
#include "loan/engine_terms.hpp"
#include "loan/escrow.hpp"
#include "loan/index_path.hpp"
#include "loan/insurance_end.hpp"
#include "loan/loan_estimate.hpp"
#include "loan/request_fill.hpp"
#include "loan/schedule_rows.hpp"
#include "loan/step_loan.hpp"

#include "dispatch.hpp"
#include "request_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>

namespace kv::loan {
namespace {

namespace rq = engine::request;
using Request = std::array<unsigned char, rq::kSize>;

const EngineEntry kEngine = [](unsigned char* request) {
  engine::NoServices services;
  engine::runRequest(Bytes(request, rq::kSize), services);
};

Rate rate(std::int64_t thousandths) { return Rate::fromUnits(thousandths); }

LoanTerms loanOf(std::int64_t cents, std::int64_t noteRate, int term = 360) {
  LoanTerms t;
  t.termMonths = Months::fromUnits(term);
  t.noteRate = rate(noteRate);
  t.loanAmount = Money::fromUnits(cents);
  return t;
}

// A 5/1 with 2/2/5 caps at 3.000 %, margin 2.750, today's index 2.250.
CappedRates fiveOne() {
  CappedRates c;
  c.index = rate(2250);
  c.margin = rate(2750);
  c.firstCap = rate(2000);
  c.periodicCap = rate(2000);
  c.lifetimeCap = rate(5000);
  c.fixedMonths = 60;
  c.changeMonths = 12;
  return c;
}

struct Computed {
  EngineTerms sent;
  Request request{};
  std::vector<PeriodRow> rows;
};

Computed compute(const LoanTerms& loan) {
  Computed c;
  auto sent = engineTermsOf(loan, kEngine);
  EXPECT_TRUE(std::holds_alternative<EngineTerms>(sent)) << std::get<TermRefusal>(sent).reason;
  if (!std::holds_alternative<EngineTerms>(sent)) return c;
  c.sent = std::get<EngineTerms>(sent);
  fillRequest(c.sent.terms, Bytes(c.request));
  writeText(Bytes(c.request), rq::requestCode, "B");
  kEngine(c.request.data());
  c.rows = scheduleRowsOf(ConstBytes(c.request));
  return c;
}

std::int64_t paymentIn(const Computed& c, int period) {
  return c.rows.at(static_cast<std::size_t>(period - 1)).payment;
}

// The rate a period was charged, from its interest on the balance before it (to the nearest eighth).
std::int64_t rateIn(const Computed& c, int period) {
  const std::int64_t before = period == 1 ? 0 : c.rows.at(static_cast<std::size_t>(period - 2)).balance;
  const std::int64_t interest = c.rows.at(static_cast<std::size_t>(period - 1)).interest;
  return roundedToEighth(interest * 1'200'000 / before, RateRounding::Nearest);
}

TEST(CappedRates, RecastAtTheFirstChangePaysTheHandWorkedDifference) {
  LoanTerms loan = loanOf(22'500'000, 3000);
  loan.cappedRates = fiveOne();  // 2.250 + 2.750 = 5.000 at period 61, within the first cap
  const Computed c = compute(loan);
  ASSERT_EQ(c.rows.size(), 360u);
  EXPECT_EQ(paymentIn(c, 1), 94'861);
  EXPECT_EQ(paymentIn(c, 60), 94'861);
  EXPECT_EQ(paymentIn(c, 61) - paymentIn(c, 60), 22'080);  // 220.80 more from then on
  EXPECT_EQ(paymentIn(c, 359), 116'941);
  EXPECT_EQ(c.rows[59].balance, 20'003'927);
  EXPECT_EQ(c.rows.back().balance, 0);
}

struct PathCase {
  const char* id;
  std::int64_t noteRate;
  std::int64_t margin;
  std::vector<IndexValue> path;
  Rate floor;
  std::vector<RatePeriod> rates;                       // the path after caps, floor and rounding
  std::vector<std::pair<int, std::int64_t>> payments;  // period, payment in cents
};

std::vector<IndexValue> indexPath(std::initializer_list<std::pair<int, std::int64_t>> values) {
  std::vector<IndexValue> path;
  for (auto [period, index] : values) path.push_back(IndexValue{period, rate(index)});
  return path;
}

const PathCase kPaths[] = {
    // 1.130 + 2.750 = 3.880 to the nearest eighth 3.875; then 5.875 held to 5.875 by the periodic cap (3.875 +
    // 2), 8.250 held to 7.875, 8.750 held by the lifetime cap to 8.000
    {"rising",
     3000,
     2750,
     indexPath({{61, 1130}, {73, 3500}, {85, 5500}, {97, 6000}}),
     Rate{},
     {{rate(3000), 1, 60}, {rate(3875), 61, 12}, {rate(5875), 73, 12}, {rate(7875), 85, 12}, {rate(8000), 97, 264}},
     {{1, 94'861}, {61, 104'212}, {73, 126'576}, {85, 150'304}, {97, 151'805}, {359, 151'805}}},
    // 6.000 falls at most 2 at the first change to 4.000, then to the floor 3.000 (the index would give 2.500)
    {"falling",
     6000,
     2250,
     indexPath({{1, 250}}),
     rate(3000),
     {{rate(6000), 1, 60}, {rate(4000), 61, 12}, {rate(3000), 73, 288}},
     {{1, 134'899}, {61, 110'514}, {73, 99'644}, {359, 99'644}}},
};

class IndexPaths : public testing::TestWithParam<PathCase> {};

TEST_P(IndexPaths, CapsFloorAndRoundingShapeThePathAndEachChangeRecasts) {
  const PathCase& p = GetParam();
  LoanTerms loan = loanOf(22'500'000, p.noteRate);
  CappedRates caps = fiveOne();
  caps.margin = rate(p.margin);
  caps.indexPath = p.path;
  caps.floor = p.floor;
  loan.cappedRates = caps;
  EXPECT_EQ(ratePath(caps, loan.noteRate, 360), p.rates);
  const Computed c = compute(loan);
  ASSERT_EQ(c.rows.size(), 360u);
  for (auto [period, payment] : p.payments) EXPECT_EQ(paymentIn(c, period), payment) << "period " << period;
  for (const RatePeriod& r : p.rates) EXPECT_EQ(rateIn(c, r.firstPeriod + 1), r.rate.units()) << r.firstPeriod;
  EXPECT_EQ(c.rows.back().balance, 0);
}

INSTANTIATE_TEST_SUITE_P(Loans, IndexPaths, testing::ValuesIn(kPaths), [](const auto& i) { return i.param.id; });

TEST(CappedRates, InterestOnlyTenOnePaysInterestThenAmortizesOverTheRest) {
  // 300,000.00 at 4.000 %: 1,000.00 of interest for 120 months, then 5.250 % (3.000 + 2.250) over 240
  LoanTerms loan = loanOf(30'000'000, 4000);
  CappedRates caps = fiveOne();
  caps.index = rate(3000);
  caps.margin = rate(2250);
  caps.firstCap = rate(5000);
  caps.fixedMonths = 120;
  caps.interestOnlyMonths = 120;
  loan.cappedRates = caps;
  const Computed c = compute(loan);
  ASSERT_EQ(c.rows.size(), 360u);
  EXPECT_EQ(c.rows[0], (PeriodRow{0, 100'000, c.rows[0].insurance, 30'000'000, 100'000}));
  EXPECT_EQ(c.rows[119].balance, 30'000'000);
  EXPECT_EQ(paymentIn(c, 121), 202'153);
  EXPECT_EQ(rateIn(c, 122), 5250);
  EXPECT_EQ(c.rows.back().balance, 0);
}

TEST(CappedRates, ContradictionsAreRefusedWithTheTermAndWhy) {
  const Rate note = rate(3000);
  struct Case {
    const char* id;
    void (*change)(CappedRates&);
    const char* term;
  };
  const Case cases[] = {
      {"lifetimeBelowFirst", [](CappedRates& c) { c.lifetimeCap = rate(1000); }, "lifetime-cap"},
      {"floorAboveFirstRate", [](CappedRates& c) { c.floor = rate(3500); }, "floor"},
      {"pathStartsLate",
       [](CappedRates& c) {
         c.indexPath = indexPath({{73, 2000}});
       },
       "index-path"},
      {"pathOutOfOrder",
       [](CappedRates& c) {
         c.indexPath = indexPath({{61, 2000}, {61, 2500}});
       },
       "index-path"},
      {"pathPastTerm",
       [](CappedRates& c) {
         c.indexPath = indexPath({{1, 2000}, {361, 2500}});
       },
       "index-path"},
      {"interestOnlyPastFirstChange", [](CappedRates& c) { c.interestOnlyMonths = 61; }, "interest-only-months"},
      {"fixedPastTerm", [](CappedRates& c) { c.fixedMonths = 360; }, "fixed-months"},
      {"noMargin", [](CappedRates& c) { c.margin = Rate{}; }, "margin"},
  };
  for (const Case& k : cases) {
    CappedRates caps = fiveOne();
    k.change(caps);
    const auto refused = checkCappedRates(caps, note, 360);
    ASSERT_TRUE(refused) << k.id;
    EXPECT_EQ(refused->term, k.term) << k.id << ": " << refused->reason;
  }
  EXPECT_FALSE(checkCappedRates(fiveOne(), note, 360));
  // a path that moves every year needs more than the loan's twelve rate steps
  CappedRates yearly = fiveOne();
  for (int p = 61, k = 0; p <= 360; p += 12, ++k) yearly.indexPath.push_back(IndexValue{p, rate(k % 2 ? 2000 : 3000)});
  LoanTerms loan = loanOf(22'500'000, 3000);
  loan.cappedRates = yearly;
  const auto sent = engineTermsOf(loan, kEngine);
  ASSERT_TRUE(std::holds_alternative<TermRefusal>(sent));
  EXPECT_EQ(std::get<TermRefusal>(sent).term, "index-path");
}

TEST(CappedRates, RoundingToTheEighth) {
  struct Case {
    std::int64_t in, nearest, up, down;
  };
  for (const Case& c : {Case{5000, 5000, 5000, 5000}, Case{5062, 5000, 5125, 5000}, Case{5063, 5125, 5125, 5000},
                        Case{3880, 3875, 4000, 3875}, Case{1, 0, 125, 0}}) {
    EXPECT_EQ(roundedToEighth(c.in, RateRounding::Nearest), c.nearest) << c.in;
    EXPECT_EQ(roundedToEighth(c.in, RateRounding::Up), c.up) << c.in;
    EXPECT_EQ(roundedToEighth(c.in, RateRounding::Down), c.down) << c.in;
  }
}

struct EndCase {
  const char* id;
  std::int64_t noteRate, value;
  bool atRequest;
  InsuranceEnd end;
};

const EndCase kEnds[] = {
    // 225,000.00 on 250,000.00 (90 %): 195,043.52 after period 71, 194,582.52 after 72
    {"at78", 3000, 25'000'000, false, {72, 78, InsuranceEndReason::Balance}},
    // 200,039.27 after period 60, 199,590.76 after 61
    {"at80", 3000, 25'000'000, true, {61, 80, InsuranceEndReason::Balance}},
    // at 9.000 % on a value of the whole amount the balance is still 178,493.89 after period 180
    {"midpoint", 9000, 22'500'000, false, {180, 78, InsuranceEndReason::Midpoint}},
};

class InsuranceEnds : public testing::TestWithParam<EndCase> {};

TEST_P(InsuranceEnds, ThePremiumStopsAfterTheLastPeriodTheLawAllows) {
  const EndCase& e = GetParam();
  LoanTerms loan = loanOf(22'500'000, e.noteRate);
  loan.property = PropertyTerms{Money::fromUnits(e.value), e.atRequest};
  const Computed c = compute(loan);
  ASSERT_EQ(c.sent.insuranceEnd, e.end);
  // the premium is levelled over each year, so the year that holds the end shares its last premiums out
  const std::size_t yearEnd = static_cast<std::size_t>((e.end.lastPeriod + 11) / 12 * 12);
  EXPECT_GT(c.rows[yearEnd - 1].insurance, 0);
  for (std::size_t k = yearEnd; k < c.rows.size(); ++k) ASSERT_EQ(c.rows[k].insurance, 0) << "period " << k + 1;
  std::int64_t total = 0;
  for (const PeriodRow& r : c.rows) total += r.insurance;
  EXPECT_EQ(read(ConstBytes(c.request), rq::totalInsurance).units(), total);
  // without a property value the premium runs as it always has
  LoanTerms plain = loanOf(22'500'000, e.noteRate);
  EXPECT_GT(compute(plain).rows[300].insurance, 0);
}

INSTANTIATE_TEST_SUITE_P(Loans, InsuranceEnds, testing::ValuesIn(kEnds), [](const auto& i) { return i.param.id; });

TEST(InsuranceEnd, ACappedLoanKeepsItsRatePathWhenThePremiumEndsInsideAStep) {
  // the premium ends after period 75, inside the 5.000 % step: a new run of the payment stream, which must
  // not move the later rates (7.000 % from 97, 8.000 % from 121: 1,390.36 and 1,500.01)
  LoanTerms loan = loanOf(22'500'000, 3000);
  CappedRates caps = fiveOne();
  caps.indexPath = indexPath({{61, 2250}, {97, 4250}, {121, 6250}});
  loan.cappedRates = caps;
  loan.property = PropertyTerms{Money::fromUnits(25'000'000), false};
  const Computed c = compute(loan);
  ASSERT_EQ(c.sent.insuranceEnd->lastPeriod, 75);
  EXPECT_EQ(rateIn(c, 62), 5000);
  EXPECT_EQ(paymentIn(c, 97), 139'036);
  EXPECT_EQ(paymentIn(c, 121), 150'001);
  EXPECT_EQ(rateIn(c, 98), 7000);
  EXPECT_EQ(rateIn(c, 122), 8000);
  EXPECT_EQ(c.rows.back().balance, 0);
  EXPECT_EQ(c.rows.size(), 360u);
}

TEST(InsuranceEnd, LoanToValueAndAValueBelowTheLoan) {
  EXPECT_EQ(loanToValue(Money::fromUnits(22'500'000), Money::fromUnits(25'000'000)), 90'000);
  EXPECT_EQ(loanToValue(Money::fromUnits(10'000'000), Money::fromUnits(30'000'000)), 33'333);
  EXPECT_FALSE(loanToValue(Money::fromUnits(10'000'000), Money{}));
  LoanTerms loan = loanOf(22'500'000, 3000);
  loan.property = PropertyTerms{Money::fromUnits(20'000'000), false};
  const auto sent = engineTermsOf(loan, kEngine);
  ASSERT_TRUE(std::holds_alternative<EngineTerms>(sent));
  ASSERT_EQ(std::get<EngineTerms>(sent).warnings.size(), 1u);
  EXPECT_NE(std::get<EngineTerms>(sent).warnings[0].find("112.500 %"), std::string::npos);
  loan.property->value = Money{};
  ASSERT_TRUE(std::holds_alternative<TermRefusal>(engineTermsOf(loan, kEngine)));
}

TEST(Escrow, ATwelfthOfTaxesAndInsuranceWithTheDuesBeside) {
  EscrowTerms e{Money::fromUnits(300'000), Money::fromUnits(120'000), Money::fromUnits(60'001)};
  const MonthlyEscrow m = monthlyEscrowOf(e);
  EXPECT_EQ(m.escrow, 35'000);
  EXPECT_EQ(m.dues, 5'000);  // 50.0008 rounds to 50.00
  EXPECT_EQ(totalMonthlyPayment(94'861, 4'643, m), 94'861 + 4'643 + 35'000);
  EXPECT_FALSE(escrowWarning(m, 94'861));
  EXPECT_TRUE(escrowWarning(monthlyEscrowOf(EscrowTerms{Money::fromUnits(6'000'000), {}, {}}), 94'861));
}

TEST(LoanEstimate, FiveOneProjectedPaymentsInFourColumns) {
  // 225,000.00 at 3.000 %, 5/1 2/2/5, margin 2.750, today's index 2.250, on 250,000.00, taxes 3,000.00 and
  // homeowner's insurance 1,200.00 a year. At most 5.000, 7.000 and 8.000 % in years 6, 7 and 8 (948.61,
  // 1,169.41, 1,406.20, 1,528.59), at least 2.750 % from year 6 (922.80). The projected path (5.000 % from
  // period 61) reaches 78 % after period 75: year 7 levels its three premiums (30.57 / 12 = 10.19) and year 8
  // has none; the insurance's end falls in a year the payment changes anyway.
  LoanTerms loan = loanOf(22'500'000, 3000);
  loan.cappedRates = fiveOne();
  loan.property = PropertyTerms{Money::fromUnits(25'000'000), false};
  loan.escrow = EscrowTerms{Money::fromUnits(300'000), Money::fromUnits(120'000), {}};
  const Computed c = compute(loan);
  const LoanEstimate e = loanEstimateOf(estimateInputOf(loan, c.sent, ConstBytes(c.request), kEngine));
  const std::vector<PaymentColumn> expected{
      {1, 5, 94'861, 94'861, false, 4'643, 35'000, 134'504, 134'504},
      {6, 6, 92'280, 116'941, false, 4'128, 35'000, 131'408, 156'069},
      {7, 7, 92'280, 140'620, false, 1'019, 35'000, 128'299, 176'639},
      {8, 30, 92'280, 152'859, false, 0, 35'000, 127'280, 187'859},
  };
  EXPECT_EQ(e.projected, expected);
  ASSERT_TRUE(e.rates);
  EXPECT_EQ(e.rates->minimumRate, rate(2750));
  EXPECT_EQ(e.rates->maximumRate, rate(8000));
  EXPECT_EQ(e.rates->firstChangeMonth, 61);
  ASSERT_TRUE(e.payments);
  EXPECT_EQ(e.payments->firstChangeMonth, 61);
  EXPECT_EQ(e.payments->highestPayment, 152'859);
  EXPECT_EQ(e.payments->highestFrom, 85);
  // 60 payments of 948.61 and their premiums (12 x 46.43 + 12 x 45.44 + ...): 59,579.76; principal 24,960.73
  EXPECT_EQ(e.inFiveYears.paid, 5'957'976);
  EXPECT_EQ(e.inFiveYears.principal, 2'496'073);
  EXPECT_EQ(e.totalInterestPercent, 81'218);  // 182,739.60 of interest
  for (const std::string& line : loanEstimateLines(e)) EXPECT_LE(line.size(), kEstimateWidth) << line;
}

TEST(LoanEstimate, AFixedLoansColumnsFollowTheInsurancesEnd) {
  // fixed 3.000 %: the premium ends after period 72, levelled within year 6, none from year 7
  LoanTerms loan = loanOf(22'500'000, 3000);
  loan.property = PropertyTerms{Money::fromUnits(25'000'000), false};
  const Computed c = compute(loan);
  const LoanEstimate e = loanEstimateOf(estimateInputOf(loan, c.sent, ConstBytes(c.request), kEngine));
  ASSERT_EQ(e.projected.size(), 2u);
  EXPECT_EQ(e.projected[0].firstYear, 1);
  EXPECT_EQ(e.projected[0].lastYear, 6);
  EXPECT_EQ(e.projected[1].firstYear, 7);
  EXPECT_EQ(e.projected[1].insurance, 0);
  EXPECT_EQ(e.projected[1].lowPayment, 94'861);
  EXPECT_FALSE(e.rates);
  EXPECT_FALSE(e.payments);
}

TEST(LoanEstimate, MoreThanFourChangesGiveTheFourthColumnTheRest) {
  // a 1-year fixed start with 1 % caps climbs for five years: years 1, 2, 3 and then 4 to 30 as one range
  LoanTerms loan = loanOf(22'500'000, 3000);
  CappedRates caps = fiveOne();
  caps.fixedMonths = 12;
  caps.firstCap = caps.periodicCap = rate(1000);
  loan.cappedRates = caps;
  const Computed c = compute(loan);
  const LoanEstimate e = loanEstimateOf(estimateInputOf(loan, c.sent, ConstBytes(c.request), kEngine));
  ASSERT_EQ(e.projected.size(), 4u);
  EXPECT_EQ(e.projected[3].firstYear, 4);
  EXPECT_EQ(e.projected[3].lastYear, 30);
  EXPECT_LT(e.projected[3].lowPayment, e.projected[3].highPayment);
}

}  // namespace
}  // namespace kv::loan

namespace kv::loan {
namespace {

CalendarDate day(int y, unsigned m, unsigned d) {
  return CalendarDate{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

IndexValue dated(CalendarDate date, std::int64_t index) { return IndexValue{0, rate(index), date}; }

TEST(IndexByDate, EachValueHoldsFromTheFirstPaymentDueOnOrAfterItsDate) {
  // payments due on the 1st from 02/01/25: period 61 is due 02/01/30, 73 on 02/01/31, 85 on 02/01/32, 97 on
  // 02/01/33 (a value of 01/02/33 is the first due on 02/01/33). The rising path by date gives the rising path by period, and so its rates and payments.
  LoanTerms loan = loanOf(22'500'000, 3000);
  loan.dates.firstPaymentDate = "020125";
  CappedRates caps = fiveOne();
  caps.indexPath = {dated(day(2030, 1, 15), 900),  // in force at no change: 01/20/30 replaces it
                    dated(day(2030, 1, 20), 1130), dated(day(2031, 2, 1), 3500), dated(day(2032, 1, 2), 5500),
                    dated(day(2033, 1, 2), 6000)};
  const auto byPeriod = indexPathByPeriod(caps, loan.dates, 360);
  ASSERT_TRUE(std::holds_alternative<CappedRates>(byPeriod));
  std::vector<int> periods;
  for (const IndexValue& v : std::get<CappedRates>(byPeriod).indexPath) periods.push_back(v.period);
  EXPECT_EQ(periods, (std::vector<int>{61, 73, 85, 97}));
  loan.cappedRates = caps;
  const Computed c = compute(loan);
  ASSERT_EQ(c.rows.size(), 360u);
  for (auto [period, payment] : kPaths[0].payments) EXPECT_EQ(paymentIn(c, period), payment) << "period " << period;
  EXPECT_EQ(c.sent.ratePath, kPaths[0].rates);
}

TEST(IndexByDate, RefusedWithTheReason) {
  const struct {
    const char* id;
    std::string firstPayment;
    std::vector<IndexValue> path;
    std::string reason;
  } cases[] = {
      {"noFirstPaymentDate", "000000", {dated(day(2030, 1, 1), 1000)}, "needs a first payment date"},
      {"mixed", "020125", {IndexValue{61, rate(1000)}, dated(day(2031, 1, 1), 1000)}, "mixes periods and dates"},
      {"notIncreasing", "020125", {dated(day(2031, 1, 1), 1000), dated(day(2030, 1, 1), 1000)}, "dates must increase"},
      {"pastTheTerm", "020125", {dated(day(2030, 1, 1), 1000), dated(day(2055, 2, 2), 1000)}, "past the last payment"},
      {"startsAfterTheFirstChange", "020125", {dated(day(2030, 2, 2), 1000)}, "does not cover the term"},
  };
  for (const auto& k : cases) {
    LoanTerms loan = loanOf(22'500'000, 3000);
    loan.dates.firstPaymentDate = k.firstPayment;
    CappedRates caps = fiveOne();
    caps.indexPath = k.path;
    loan.cappedRates = caps;
    const auto sent = engineTermsOf(loan, kEngine);
    ASSERT_TRUE(std::holds_alternative<TermRefusal>(sent)) << k.id;
    EXPECT_EQ(std::get<TermRefusal>(sent).term, "index-path") << k.id;
    EXPECT_NE(std::get<TermRefusal>(sent).reason.find(k.reason), std::string::npos)
        << k.id << ": " << std::get<TermRefusal>(sent).reason;
  }
}

TEST(LoanEstimate, ABalloonStandsInAColumnOfItsOwn) {
  // 225,000.00 at 3.000 % over 360 with a balloon in period 84 and no premium: 83 payments of 948.61, then the
  // balance 189,434.80 and its interest 473.59 (half up) as the balloon, 189,908.39
  LoanTerms loan = loanOf(22'500'000, 3000);
  loan.balloonMonths = Months::fromUnits(84);
  loan.insurance = Insurance{' ', {}};
  const Computed c = compute(loan);
  ASSERT_EQ(c.rows.size(), 84u);
  const LoanEstimate e = loanEstimateOf(estimateInputOf(loan, c.sent, ConstBytes(c.request), kEngine));
  ASSERT_EQ(e.projected.size(), 2u);
  EXPECT_EQ(e.projected[0], (PaymentColumn{1, 7, 94'861, 94'861, false, 0, 0, 94'861, 94'861, false}));
  EXPECT_EQ(e.projected[1], (PaymentColumn{7, 7, 18'990'839, 18'990'839, false, 0, 0, 18'990'839, 18'990'839, true}));
  const std::vector<std::string> lines = loanEstimateLines(e);
  EXPECT_NE(lines[1].find("Balloon yr 7"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("189,908.39"), std::string::npos) << lines[2];
}

TEST(LoanEstimate, ABalloonLeavesThreeColumnsToTheYearsBeforeIt) {
  // payments of 100.00, 110.00, 120.00, 130.00 and 140.00 in years 1 to 5, then a balloon of 5,000.00 in period 60:
  // years 1, 2 and 3-5 (110 and 120 would be a fifth and sixth column), then the balloon alone
  EstimateInput in;
  in.loanAmount = 1'000'000;
  in.balloon = true;
  for (int n = 1; n <= 60; ++n) in.schedule.push_back(PeriodRow{0, 0, 0, 0, 10'000 + (n - 1) / 12 * 1'000});
  in.schedule.back().payment = 500'000;
  const std::vector<PaymentColumn> columns = projectedPayments(in);
  const std::vector<PaymentColumn> expected{
      {1, 1, 10'000, 10'000, false, 0, 0, 10'000, 10'000, false},
      {2, 2, 11'000, 11'000, false, 0, 0, 11'000, 11'000, false},
      {3, 5, 12'000, 14'000, false, 0, 0, 12'000, 14'000, false},
      {5, 5, 500'000, 500'000, false, 0, 0, 500'000, 500'000, true},
  };
  EXPECT_EQ(columns, expected);
  // without the balloon the same payments take four columns, the last one the remainder of years 4 and 5
  in.balloon = false;
  EXPECT_EQ(projectedPayments(in).size(), 4u);
  EXPECT_EQ(projectedPayments(in)[3].firstYear, 4);
}

}  // namespace
}  // namespace kv::loan
