#include "compute_payment.hpp"

#include "level_payment.hpp"

namespace kv::engine {

Money interestOnlyPayment(Money amount, Rate rate) {
  return Money::fromUnits(formulas::signedMonthlyInterest(amount.units(), rate.units()));
}

Money levelPaymentFor(Forms forms, LoanType kind, bool projection, Rate rate, Term term, Money amount,
                      PowerChain* powers) {
  return levelPayment(rate, term, amount,
                      isBiweekly(kind) && projection ? PeriodBasis::BiweeklyAdjustable : PeriodBasis::Monthly, powers,
                      forms);
}

namespace {

// Rule-of-78s add-on loan: the whole interest is added up front and spread over equal payments.
std::int64_t addOnPaymentCents(Money amount, Rate rate, Term n) {
  if (n.isZero()) return 0;
  // the total is wide enough for any loan the record carries: 9,999,999.99 at 99.999 % over 999 periods
  SDecimal<11, 2> totalInterest;
  assignRounded(totalInterest, divide(work(amount) * work(rate) * work(n), whole(1200), 2, Rounding::HalfUp));
  // the payment in a field of its own size that holds every digit: the payment field's may not
  SDecimal<12, 2> p;
  assignRounded(p, divide(work(amount) + work(totalInterest), work(n), 2, Rounding::HalfUp));
  return p.units();
}

}  // namespace

std::int64_t computePaymentCents(const PaymentAsk& ask) {
  if (paysInterestOnly(ask.kind)) return interestOnlyPayment(ask.amount, ask.rate).units();
  if (ask.fixedPayment.units() > 0) return ask.fixedPayment.units();
  if (ask.kind == LoanType::AddOn) return addOnPaymentCents(ask.amount, ask.rate, ask.term);
  const Rate rate = ask.kind == LoanType::Equal && !ask.qualifyingRate.isZero() ? ask.qualifyingRate : ask.rate;
  const std::int64_t p =
      levelPaymentCents(rate, ask.term, ask.amount,
                        isBiweekly(ask.kind) && ask.projection ? PeriodBasis::BiweeklyAdjustable : PeriodBasis::Monthly,
                        ask.powers, ask.forms);
  return isBiweekly(ask.kind) && !ask.projection ? roundedQuotient(p, 2) : p;
}

}  // namespace kv::engine
