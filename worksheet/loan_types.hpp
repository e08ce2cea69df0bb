#pragma once
/// Loan type resolution: which box selections are allowed, the request fields and the loan type name.

#include "worksheet.hpp"

#include "loan_type.hpp"

#include <string>
#include <string_view>

namespace kv::worksheet {

struct LoanTypeFields {
  char loanType = engine::codeOf(engine::LoanType::Fixed);
  char adjustableFlag = ' ';
  engine::LoanType type() const { return engine::loanTypeOf(loanType); }
};

/// At most two boxes, and two only as bi-weekly with adjustable, interest only with step rate,
/// or adjustable with one graduated plan.
bool isAcceptedCombination(const Worksheet& sheet);

/// `loanType` and `adjustableFlag` of an accepted selection.
LoanTypeFields loanTypeFields(const Worksheet& sheet);

/// The 30-character loan type name (29 padded characters and one blank).
std::string loanTypeName(const Worksheet& sheet);

}  // namespace kv::worksheet
