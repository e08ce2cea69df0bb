#include "loan/solve.hpp"

#include "loan/calculation_types.hpp"
#include "loan/disclosure.hpp"
#include "loan/entry_checks.hpp"
#include "loan/request_fill.hpp"
#include "loan/settlement.hpp"

#include "figure_line.hpp"
#include "request_layout.hpp"

#include <array>

namespace kv::loan {

namespace {

namespace rq = engine::request;

// the largest figure each solve may give: the amount's and the rate's fields, the longest term
constexpr std::int64_t kLargestAmount = 999'999'999;
constexpr std::int64_t kLargestRate = 99'999;

// An amount too small to be paid in cents pays less than any payment: the search passes it by on the way up.
bool fits(const ProbedPayment& p, std::int64_t payment, Solve what) {
  if (what == Solve::Amount && p.kind == ProbedPayment::Kind::NoPayment) return true;
  return p.kind == ProbedPayment::Kind::Payment && p.cents <= payment;
}

std::string paymentWords(const ProbedPayment& p) {
  switch (p.kind) {
    case ProbedPayment::Kind::Payment:
      return "the payment is " + moneyText(p.cents);
    case ProbedPayment::Kind::NoPayment:
      return "the payment rounds to 0.00";
    case ProbedPayment::Kind::PastItsField:
      return "the payment does not fit its field";
    case ProbedPayment::Kind::Refused:
      break;
  }
  return "the loan is refused";
}

}  // namespace

PaymentOf enginePayments(ConsoleEngineEntry engine) {
  return [engine = std::move(engine)](const LoanTerms& terms) {
    LoanTerms loan = terms;
    loan.payment = Money{};
    loan.aprAsked = false;
    loan.extras.clear();
    if (checkEntry(loan)) return ProbedPayment{};
    std::array<unsigned char, rq::kSize> request{};
    fillRequest(loan, request);
    std::string console;
    Money amount;
    char mark = ' ';
    const ComputeOutcome outcome = settlePayment(
        request, loanTypeFields(loan.types).type(), PaymentState{amount, mark},
        [&](unsigned char* r) { engine(r, console); }, [] { return PaymentChoice::Calculated; });
    if (engine::figurePastItsField(console)) return ProbedPayment{ProbedPayment::Kind::PastItsField, 0};
    switch (outcome) {
      case ComputeOutcome::Computed:
        return ProbedPayment{ProbedPayment::Kind::Payment, read(ConstBytes(request), rq::payment).units()};
      case ComputeOutcome::NoPayment:
        return ProbedPayment{ProbedPayment::Kind::NoPayment, 0};
      case ComputeOutcome::Refused:
        break;
    }
    return ProbedPayment{};
  };
}

LoanTerms withSolved(const LoanTerms& loan, Solve what, std::int64_t value) {
  LoanTerms t = loan;
  t.payment = Money{};
  switch (what) {
    case Solve::Amount:
      t.loanAmount = Money::fromUnits(value);
      break;
    case Solve::Term:
      t.termMonths = Months::fromUnits(value);
      break;
    case Solve::NoteRate:
      t.noteRate = Rate::fromUnits(value);
      break;
  }
  return t;
}

std::int64_t interestAlone(const LoanTerms& loan) {
  const std::int64_t periodsAYear = loan.types.ticked(box::kBiweekly) ? 26 : 12;
  // cents (at most 10^9) times thousandths of a percent (at most 10^5) fits 64 bits; 100,000 makes it a rate
  const std::int64_t scaled = loan.loanAmount.units() * loan.noteRate.units();
  const std::int64_t divisor = periodsAYear * 100'000;
  return (scaled + divisor / 2) / divisor;
}

Solution solveForPayment(const LoanTerms& loan, Solve what, std::int64_t payment, const PaymentOf& paymentOf) {
  Solution s;
  s.what = what;
  if (payment <= 0) {
    s.reason = "the payment must be more than 0.00";
    return s;
  }
  const auto probe = [&](std::int64_t value) { return paymentOf(withSolved(loan, what, value)); };
  // The search keeps `fitting` a figure whose payment fits and `failing` one whose payment does not, one of
  // them possibly only the end of the range, and closes them until they are one step apart; both were computed
  // unless one is that end.
  const bool larger = what != Solve::Term;  // the largest amount or rate, the shortest term
  const std::int64_t first = 1;
  const std::int64_t last = what == Solve::Amount     ? kLargestAmount
                            : what == Solve::NoteRate ? kLargestRate
                                                      : kLongestTerm;
  std::int64_t fitting = larger ? first - 1 : last + 1;
  std::int64_t failing = larger ? last + 1 : first - 1;
  std::optional<ProbedPayment> fittingPayment, failingPayment;
  // the end the answer grows from must fit, or nothing does
  const std::int64_t start = larger ? first : last;
  const ProbedPayment atStart = probe(start);
  if (!fits(atStart, payment, what)) {
    switch (what) {
      case Solve::Amount:
        s.reason = "no amount fits a payment of " + moneyText(payment) + ": for 0.01 " + paymentWords(atStart);
        break;
      case Solve::NoteRate:
        s.reason = "no rate fits a payment of " + moneyText(payment) + ": at 0.001 % " + paymentWords(atStart);
        break;
      case Solve::Term: {
        const std::int64_t interest = interestAlone(loan);
        s.reason = payment <= interest ? "no term fits a payment of " + moneyText(payment) +
                                             ": it is not above the interest alone, " + moneyText(interest)
                                       : "no term up to " + std::to_string(kLongestTerm) +
                                             " months fits a payment of " + moneyText(payment) + ": at " +
                                             std::to_string(kLongestTerm) + " months " + paymentWords(atStart);
        break;
      }
    }
    return s;
  }
  fitting = start;
  fittingPayment = atStart;
  while ((larger ? failing - fitting : fitting - failing) > 1) {
    const std::int64_t middle = fitting + (failing - fitting) / 2;
    const ProbedPayment p = probe(middle);
    if (fits(p, payment, what)) {
      fitting = middle;
      fittingPayment = p;
    } else {
      failing = middle;
      failingPayment = p;
    }
  }
  if (fittingPayment->kind != ProbedPayment::Kind::Payment || fittingPayment->cents == 0) {
    s.reason = "a payment of " + moneyText(payment) + " buys no loan: " + paymentWords(*fittingPayment);
    return s;
  }
  s.found = true;
  s.value = fitting;
  s.payment = fittingPayment->cents;
  if (failingPayment) {
    s.beyond = failing;
    s.beyondPayment = *failingPayment;
  }
  return s;
}

}  // namespace kv::loan
