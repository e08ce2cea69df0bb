#include "compute_payment.hpp"

#include "level_payment.hpp"

namespace kv::engine {

Money interestOnlyPayment(Money amount, Rate rate) {
  // the stored digits' product x 10^12 / 12, plus 5 x 10^16, / 10^17: for a product of at most 14 digits
  // the nested floors are the one floor (product + 600000) / 1200000
  const std::int64_t product = rate.units() * amount.units();
  if (product >= 0) return Money::fromUnits((product + 600000) / 1200000);
  const Work cents = (Work(product) * pow10(12) / 12 + 5 * pow10(16)) / pow10(17);
  return as<Money>(Scaled{cents, 2});
}

Money levelPaymentFor(LoanType kind, bool projection, Rate rate, Term term, Money amount, PowerChain* powers) {
  return levelPayment(rate, term, amount,
                      isBiweekly(kind) && projection ? PeriodBasis::BiweeklyAdjustable : PeriodBasis::Monthly, powers);
}

namespace {

// Rule-of-78s add-on loan: the whole interest is added up front and spread over equal payments.
Money addOnPayment(Money amount, Rate rate, Term n) {
  if (n.isZero()) return Money{};
  // the total is wide enough for any loan the record carries: 9,999,999.99 at 99.999 % over 999 periods
  SDecimal<11, 2> totalInterest;
  assignRounded(totalInterest, divide(work(amount) * work(rate) * work(n), whole(1200), 2, Rounding::HalfUp));
  Money p;
  assignRounded(p, divide(work(amount) + work(totalInterest), work(n), 2, Rounding::HalfUp));
  return p;
}

}  // namespace

Money computePayment(const PaymentAsk& ask) {
  if (paysInterestOnly(ask.kind)) return interestOnlyPayment(ask.amount, ask.rate);
  if (ask.fixedPayment.units() > 0) return ask.fixedPayment;
  if (ask.kind == LoanType::AddOn) return addOnPayment(ask.amount, ask.rate, ask.term);
  const Rate rate = ask.kind == LoanType::Equal && !ask.qualifyingRate.isZero() ? ask.qualifyingRate : ask.rate;
  Money p = levelPaymentFor(ask.kind, ask.projection, rate, ask.term, ask.amount, ask.powers);
  if (isBiweekly(ask.kind) && !ask.projection) p = Money::fromUnits(roundedQuotient(p.units(), 2));
  return p;
}

}  // namespace kv::engine
