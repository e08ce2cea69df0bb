#include "request_fill.hpp"

#include "loan_terms.hpp"
#include "loan_types.hpp"
#include "term_screens.hpp"

#include "loan/request_fill.hpp"
#include "loan/term_checks.hpp"
#include "request_layout.hpp"

#include <algorithm>

namespace kv::worksheet {

SettlementCodes settlementCodes(const Worksheet& sheet) { return loan::settlementCodes(loanTermsOf(sheet)); }

void fillRequest(Worksheet& sheet) { fillRequest(sheet, loanTermsOf(sheet)); }

void fillRequest(Worksheet& sheet, const loan::LoanTerms& terms) {
  namespace rq = engine::request;
  // the engine reads binary zero as basis F with its own row, and writes back only what that gives
  for (const FieldInfo& f : {rq::insuranceBasis.info, rq::rowsInfo(rq::insuranceRates)}) {
    const Bytes premium = bytesOf(Bytes(sheet.request), f);
    std::fill(premium.begin(), premium.end(), 0);
  }
  loan::fillRequest(terms, sheet.request);
}

void ensureTermSetsComplete(Program& program) {
  // each term set the loan uses is looked at once more, in the order they are copied, and goes over as it
  // then stands; the screens read nothing of the request
  const LoanTypeFields type = loanTypeFields(program.sheet);
  if (usesStepRows(type.type())) ensureVariableTermsComplete(program);
  if (type.type() == engine::LoanType::Equal) ensureEqualTermsComplete(program);
  if (program.sheet.ticked(box::kAdjustable)) ensureAdjustableTermsComplete(program);
}

std::optional<loan::TermError> incompleteTermSet(const Worksheet& sheet) {
  using loan::Refusal;
  using loan::Term;
  const loan::LoanTerms terms = loanTermsOf(sheet);
  // a due set's check refuses its first missing term before any other
  if (variableTermsDue(sheet))
    return loan::checkVariableTerms(terms).value_or(loan::TermError{Term::StepRate, Refusal::Missing, 1});
  if (equalTermsDue(sheet)) {
    return loan::TermError{terms.equal.qualifyingRate.isZero() ? Term::QualifyingRate : Term::PaymentChange,
                           Refusal::Missing};
  }
  if (adjustableTermsDue(sheet))
    return loan::checkAdjustableTerms(terms).value_or(loan::TermError{Term::Index, Refusal::Missing});
  return std::nullopt;
}

void fillRequest(Program& program) {
  ensureTermSetsComplete(program);
  fillRequest(program.sheet);
}

}  // namespace kv::worksheet
