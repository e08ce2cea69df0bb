#pragma once
/// The options that describe one loan are the rows of the loan's term table: the same names on the command line,
/// as batch file columns and in the API's JSON. kvcalc's own words for the loan model's names.

#include "loan/decimal_text.hpp"
#include "loan/given_loan.hpp"
#include "loan/input_error.hpp"
#include "loan/suggest.hpp"
#include "loan/term_table.hpp"

namespace kv::kvcalc {

using loan::Arity;
using loan::Checked;
using loan::didYouMean;
using loan::formatDecimal;
using loan::formatMoney;
using loan::formatRate;
using loan::InputError;
using loan::parseDecimal;
using LoanOption = loan::TermRow;
using OptionValues = loan::TermValues;

/// The loan option called `name`, or nullptr.
inline const LoanOption* findLoanOption(std::string_view name) { return loan::findTermRow(name); }

}  // namespace kv::kvcalc
