#pragma once
/// The printed report of a loan with extra payments: the extras and the comparison with the loan without them
/// under the payment line, and an extra column in the schedule.

#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <string>

namespace kv::documents {

/// `bytes`, the report of the loan, with its extras; unchanged for a loan without them.
std::string withExtraPayments(std::string bytes, const loan::LoanTerms& terms, const loan::Results& results);

/// The lines withExtraPayments adds under the payment line: none for a loan without extras.
int extraLinesOnFirstPage(const loan::LoanTerms& terms, const loan::Results& results);

}  // namespace kv::documents
