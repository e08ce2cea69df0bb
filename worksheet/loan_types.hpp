#pragma once
/// Loan type resolution on the worksheet's boxes: the loan model's rules on the calculation types ticked.

#include "loan_terms.hpp"
#include "worksheet.hpp"

#include "loan/calculation_types.hpp"

#include <string>

namespace kv::worksheet {

using loan::LoanTypeFields;

/// At most two boxes, and two only as bi-weekly with adjustable, interest only with step rate,
/// or adjustable with one graduated plan.
inline bool isAcceptedCombination(const Worksheet& sheet) {
  return loan::isAcceptedCombination(calculationTypesOf(sheet));
}

/// `loanType` and `adjustableFlag` of an accepted selection.
inline LoanTypeFields loanTypeFields(const Worksheet& sheet) { return loan::loanTypeFields(calculationTypesOf(sheet)); }

/// The 30-character loan type name (29 padded characters and one blank).
inline std::string loanTypeName(const Worksheet& sheet) { return loan::loanTypeName(calculationTypesOf(sheet)); }

}  // namespace kv::worksheet
