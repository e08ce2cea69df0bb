#include "loan/settlement.hpp"

#include "request_layout.hpp"

namespace kv::loan {

namespace {

namespace rq = engine::request;

// the payment amount is unsigned: a payment the engine gives with a sign is taken as its size
Money magnitudeOf(rq::Money payment) {
  return Money::fromUnits(payment.units() < 0 ? -payment.units() : payment.units());
}

}  // namespace

bool paymentRoundsToZero(ConstBytes request) {
  return read(request, rq::payment).isZero() && !read(request, rq::loanAmount).isZero();
}

SettlementCodes settlementCodes(const LoanTerms& loan) {
  if (!loan.aprAsked) return SettlementCodes{};
  return SettlementCodes{.compute = 'A', .keepEntered = 'A'};
}

ComputeOutcome settlePayment(Bytes r, engine::LoanType type, PaymentState state, const EngineEntry& engine,
                             const PaymentChooser& choose, SettlementCodes codes) {
  const Money enteredFirst = state.paymentAmount;
  for (;;) {
    const Money entered = state.paymentAmount;
    if (entered.isZero()) {
      if (state.piMark == 'X') {
        writeChar(r, rq::requestCode, codes.keepEntered);
        state.piMark = ' ';
      } else {
        writeChar(r, rq::requestCode, codes.compute);
      }
    } else {
      write(r, rq::payment, rq::Money{});
      writeChar(r, rq::requestCode, '1');
    }

    engine(r.data());

    const rq::Money calculated = read(ConstBytes(r), rq::payment);
    if (entered.isZero()) {
      if (calculated.isZero() && isGraduated(type)) return ComputeOutcome::Refused;
      if (paymentRoundsToZero(ConstBytes(r))) {
        state.paymentAmount = enteredFirst;  // the loan stays as it was entered
        return ComputeOutcome::NoPayment;
      }
      state.paymentAmount = magnitudeOf(calculated);
      return ComputeOutcome::Computed;
    }

    if (calculated.units() == entered.units() || choose() == PaymentChoice::Calculated) {
      state.paymentAmount = Money{};
      continue;
    }
    // the entered payment goes to the engine with its request code and comes back as the payment amount
    state.piMark = 'X';
    write(r, rq::payment, rq::Money::fromUnits(entered.units()));
    state.paymentAmount = Money{};
  }
}

}  // namespace kv::loan
