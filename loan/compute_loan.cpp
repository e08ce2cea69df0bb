#include "loan/compute_loan.hpp"

#include "loan/calculation_types.hpp"
#include "loan/request_fill.hpp"

#include "request_layout.hpp"

namespace kv::loan {

namespace {

namespace rq = engine::request;

// The engine gave no result because a figure has more digits than its field: out of the settlement, which would
// otherwise take the cleared payment for the engine's own.
struct FigureRefused {
  engine::FigurePastItsField figure;
};

}  // namespace

PaymentChooser fixedChoice(const LoanTerms& terms) {
  return [use = terms.useCalculated] { return use ? PaymentChoice::Calculated : PaymentChoice::Entered; };
}

Computation computeLoan(const LoanTerms& terms, Bytes request, char& piMark, const EngineCalls& engine,
                        const PaymentChooser& choose) {
  Computation c;
  // today's terms go as the engine knows them: capped rates as step rows, the premium cut where the ratio ends it
  auto engineTerms = engineTermsOf(terms, engine.plain);
  engine.takeConsole();  // the probe's lines come again from the loan's own calls
  if (auto* refused = std::get_if<TermRefusal>(&engineTerms)) {
    c.end = ComputationEnd::TermRefused;
    c.termRefusal = std::move(*refused);
    c.paymentUsed = terms.payment;
    return c;
  }
  c.sent = std::move(std::get<EngineTerms>(engineTerms));
  const LoanTerms& sent = c.sent.terms;
  fillRequest(sent, request);
  c.calculatedPayment = terms.payment.units();  // unless the engine's own differs
  const PaymentChooser chooseAndKeep = [&] {
    c.calculatedPayment = read(ConstBytes(request), rq::payment).units();
    const PaymentChoice choice = choose();
    c.enteredPaymentUsed = choice == PaymentChoice::Entered;
    return choice;
  };
  c.extras.extras = terms.extras;
  const EngineEntry plain = [&](unsigned char* r) {
    engine.plain(r);
    for (const std::string& line : engine.console())
      if (auto figure = engine::figurePastItsField(line)) throw FigureRefused{std::move(*figure)};
  };
  const EngineEntry calls = engineWithExtras(engine.withExtras, plain, c.extras);
  c.paymentUsed = terms.payment;
  // a graduated plan's refusal is the rate's only if the factor file is the one there when the loan began
  const std::optional<services::FileIdentity> factorsBefore =
      usesFactorFile(terms.types) ? services::factorFileIdentity(engine.moduleDirectory()) : std::nullopt;
  ComputeOutcome outcome;
  try {
    outcome = settlePayment(request, loanTypeFields(sent.types).type(), PaymentState{c.paymentUsed, piMark}, calls,
                            chooseAndKeep, settlementCodes(sent));
  } catch (const FigureRefused& refused) {
    c.end = ComputationEnd::FigureRefused;
    c.figure = refused.figure;
    c.paymentUsed = terms.payment;
    c.extras = ExtraOutcome{};
    return c;
  }
  if (outcome == ComputeOutcome::NoPayment) c.end = ComputationEnd::NoPayment;
  if (outcome == ComputeOutcome::Refused) {
    c.end = ComputationEnd::NoFactors;
    c.factorFile = services::checkFactorFileSince(engine.moduleDirectory(), factorsBefore);
  }
  return c;
}

}  // namespace kv::loan
