#pragma once
/// kvcalc's names for the cash-flow terms (loan/cashflow_terms.hpp) and their documents
/// (documents/cashflow_writer.hpp).

#include "loan_sheet.hpp"

#include "documents/cashflow_writer.hpp"
#include "loan/cashflow_terms.hpp"

namespace kv::kvcalc {

using documents::cashFlowCsv;
using documents::cashFlowJson;
using documents::cashFlowSummaryObject;
using documents::cashFlowTable;
using loan::cashFlowRefusal;
using loan::CashFlowScenario;
using loan::CashFlowSummary;
using loan::figuresOf;
using loan::kCashFlowColumns;
using loan::kProjectionPeriods;
using loan::kScenarioTerms;
using loan::scheduleOf;
using loan::setScenarioTerm;
using loan::summaryOf;

/// The loan's cash flows under the rates, or its cashFlowRefusal.
inline Checked<std::vector<loan::CashFlowRow>> projectLoan(const LoanSheet& loan, const loan::Results& result,
                                                           const loan::ScenarioRates& rates) {
  return loan::projectLoan(loan.terms(), result, rates);
}

}  // namespace kv::kvcalc
