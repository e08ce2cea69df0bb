#include "compute_payment.hpp"

#include "graduated.hpp"
#include "level_payment.hpp"

namespace kv::engine {

namespace rq = request;

Money interestOnlyPayment(Money amount, Rate rate) {
  // the stored digits' product x 10^12 / 12, plus 5 x 10^16, / 10^17: for a product of at most 14 digits
  // the nested floors are the one floor (product + 600000) / 1200000
  const std::int64_t product = rate.units() * amount.units();
  if (product >= 0) return Money::fromUnits((product + 600000) / 1200000);
  const Work cents = (Work(product) * pow10(12) / 12 + 5 * pow10(16)) / pow10(17);
  return as<Money>(Scaled{cents, 2});
}

Money levelPaymentFor(const EngineCall& call, Rate rate, Term term, Money amount) {
  return levelPayment(rate, term, amount,
                      isBiweeklyAdjustable(call) ? PeriodBasis::BiweeklyAdjustable : PeriodBasis::Monthly);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Rule-of-78s add-on loan: the whole interest is added up front and spread over equal payments.
Money addOnPayment(const EngineCall& call) {
  const Money amount = call.get(rq::loanAmount);
  const Rate rate = call.get(rq::noteRate);
  const Term n = call.get(rq::termMonths);
  if (n.isZero()) return Money{};
  Money totalInterest;
  assignRounded(totalInterest, divide(work(amount) * work(rate) * work(n), whole(1200), 2, Rounding::HalfUp));
  Money p;
  assignRounded(p, divide(work(amount) + work(totalInterest), work(n), 2, Rounding::HalfUp));
  return p;
}

void threeYearDeferment(EngineCall& call) {
  Term term = call.get(rq::termMonths);
  subtractFrom(term, UDecimal<2, 0>::fromUnits(36));
  call.set(rq::termMonths, term);
  const Money amount = call.get(rq::loanAmount);
  const Rate rate = call.get(rq::noteRate);
  // 1 + 3 x rate / 100, with the rate's three fraction digits becoming five
  const Scaled growth{pow10(5) + 3 * Work(rate.units()), 5};
  call.set(rq::loanAmount, as<Money>(work(amount) * growth));
  if (call.balloonDefaulted) {
    // the balloon was only the term; it follows the shortened term
    call.set(rq::balloonMonths, term);
    call.scheduleLength = as<Months>(work(term));
    if (term.units() > 700) {
      call.scheduleLength = Months::fromUnits(700);
      call.set(rq::balloonMonths, Term::fromUnits(700));
    }
  }
}

}  // namespace

void computePayment(EngineCall& call) {
  const char type = call.savedType;
  if (type == 'I' || type == 'J') {
    const Money p = interestOnlyPayment(call.get(rq::loanAmount), call.get(rq::noteRate));
    call.set(rq::payment, p);
    call.currentPayment = p;
    return;
  }
  if (type != 'E') {
    // the deferment shapes the loan once; the payment changes of an adjustable projection run this step
    // again on the balance and the remaining term, which are already past it
    if (readText(ConstBytes(call.rec), rq::planCode) == "S3" && !call.deferralApplied) {
      threeYearDeferment(call);
      call.deferralApplied = true;
    }

    char plan = call.getChar(rq::loanType);
    if (!isDigit(plan)) plan = '0';
    const char variant = static_cast<char>('0' + call.get(rq::gpmVariant).units());
    if (variant == '3') plan = '6';
    if (variant == '5') plan = '7';
    call.setChar(rq::loanType, plan);
    if (plan > '0') {
      const Money p = graduatedFirstPayment(call, plan);
      call.set(rq::payment, p);
      call.currentPayment = p;
      return;
    }
  }

  // a payment the caller fixed stays
  if (isValid(ConstBytes(call.rec), rq::payment) && call.get(rq::payment).units() > 0) {
    call.currentPayment = call.get(rq::payment);
    return;
  }
  Rate lpRate = call.get(rq::noteRate);
  if (type == 'E' && !call.get(rq::altRate).isZero()) lpRate = call.get(rq::altRate);
  const Term lpTerm = call.get(rq::termMonths);
  const Money lpAmount = call.get(rq::loanAmount);

  Money p = type == 'R' ? addOnPayment(call) : levelPaymentFor(call, lpRate, lpTerm, lpAmount);
  if (type == 'B' && isBlankFlag(call.getChar(rq::adjustableFlag))) {
    assignRounded(p, divide(work(p), whole(2), 2, Rounding::HalfUp));
  }
  call.set(rq::payment, p);
  call.currentPayment = p;
}

}  // namespace kv::engine
