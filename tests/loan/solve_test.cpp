// What a payment can buy, through the engine module: each solve is checked by computing the loan it found and
// the one a cent, a month or a thousandth of a percent beyond it, apart from the search's own figures.
#include "loan/solve.hpp"

#include "loan/engine_call.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kv::loan {
namespace {

class SolveTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1); }
  const PaymentOf payments =
      enginePayments([](unsigned char* request, std::string& console) { callEngineModule(request, console); });
};

LoanTerms fixedLoan(std::int64_t amount, std::int64_t months, std::int64_t rate) {
  LoanTerms t;
  t.loanAmount = Money::fromUnits(amount);
  t.termMonths = Months::fromUnits(months);
  t.noteRate = Rate::fromUnits(rate);
  return t;
}

struct SolveCase {
  const char* id;
  Solve what;
  std::int64_t amount, months, rate;  // the solved one is not read
  std::int64_t payment;
  std::int64_t want;
  const char* source;
};

// The wanted figures come from a search of Python's decimal over the level payment A r / (1 - (1 + r)^-n),
// r the monthly rate, rounded half up to the cent (100,000.00 at 10.5 % over 360 months: 914.74).
const SolveCase kCases[] = {
    {"amountFor914_74", Solve::Amount, 0, 360, 10500, 91474, 10000062, "100,000.62 pays 914.74, .63 pays 914.75"},
    {"amountFor1000", Solve::Amount, 0, 360, 6500, 100000, 15821161, "158,211.61 at 6.5 % over 30 years"},
    {"termFor914_74", Solve::Term, 10000000, 0, 10500, 91474, 360, "the payment of the 360-month loan"},
    {"termFor1000", Solve::Term, 10000000, 0, 10500, 100000, 239, "239 months pay 999.6x, 238 more than 1,000"},
    {"rateFor914_74", Solve::NoteRate, 10000000, 360, 0, 91474, 10500, "the 10.5 % loan's own payment"},
    {"termForTwelveMonths", Solve::Term, 100000, 0, 12000, 8885, 12, "1,000.00 at 12 % for 12 months: 88.85"},
};

class SolveCases : public SolveTest, public ::testing::WithParamInterface<SolveCase> {};

TEST_P(SolveCases, TheFigureFoundFitsAndTheNextDoesNot) {
  const SolveCase& c = GetParam();
  const LoanTerms loan = fixedLoan(c.amount, c.months, c.rate);
  const Solution s = solveForPayment(loan, c.what, c.payment, payments);
  ASSERT_TRUE(s.found) << c.id << ": " << s.reason;
  EXPECT_EQ(s.value, c.want) << c.id << " (" << c.source << ")";
  const ProbedPayment found = payments(withSolved(loan, c.what, s.value));
  ASSERT_EQ(found.kind, ProbedPayment::Kind::Payment) << c.id;
  EXPECT_LE(found.cents, c.payment) << c.id;
  EXPECT_EQ(found.cents, s.payment) << c.id;
  const std::int64_t next = c.what == Solve::Term ? s.value - 1 : s.value + 1;
  const ProbedPayment beyond = payments(withSolved(loan, c.what, next));
  EXPECT_TRUE(beyond.kind != ProbedPayment::Kind::Payment || beyond.cents > c.payment) << c.id;
  ASSERT_TRUE(s.beyond.has_value()) << c.id;
  EXPECT_EQ(*s.beyond, next) << c.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, SolveCases, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.id); });

TEST_F(SolveTest, APaymentNothingCanBuyIsSaidInWords) {
  const Solution interestOnly = solveForPayment(fixedLoan(10000000, 0, 10500), Solve::Term, 87500, payments);
  EXPECT_FALSE(interestOnly.found);
  EXPECT_EQ(interestOnly.reason, "no term fits a payment of 875.00: it is not above the interest alone, 875.00");
  const Solution tooSmall = solveForPayment(fixedLoan(10000000, 0, 10500), Solve::Term, 91473, payments);
  EXPECT_FALSE(tooSmall.found);
  EXPECT_EQ(tooSmall.reason, "no term up to 360 months fits a payment of 914.73: at 360 months the payment is 914.74");
  const Solution noRate = solveForPayment(fixedLoan(10000000, 360, 0), Solve::NoteRate, 20000, payments);
  EXPECT_FALSE(noRate.found);
  EXPECT_EQ(noRate.reason.rfind("no rate fits a payment of 200.00: at 0.001 % the payment is 277.", 0), 0u)
      << noRate.reason;
  EXPECT_FALSE(solveForPayment(fixedLoan(0, 360, 6500), Solve::Amount, 0, payments).found);
}

TEST_F(SolveTest, AtTheEndOfItsRangeTheFigureHasNoNext) {
  // the largest amount the field holds still fits a payment this large
  const Solution s = solveForPayment(fixedLoan(0, 360, 6500), Solve::Amount, 9'000'000'00, payments);
  ASSERT_TRUE(s.found) << s.reason;
  EXPECT_EQ(s.value, 999'999'999);
  EXPECT_FALSE(s.beyond.has_value());
  // a payment that pays the loan in one month: the shortest term is 1
  const Solution one = solveForPayment(fixedLoan(100000, 0, 12000), Solve::Term, 200000, payments);
  ASSERT_TRUE(one.found);
  EXPECT_EQ(one.value, 1);
  EXPECT_FALSE(one.beyond.has_value());
}

}  // namespace
}  // namespace kv::loan
