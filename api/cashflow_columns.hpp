#pragma once
/// Loans' projected cash flows with the loans as columns in and each scenario's rows as arrays of int64 out.

#include "korvald.h"

namespace kv::api {

/// korvald_cashflow_columns: 0, or -1 when the call itself is wrong (nothing filled). Throws only what
/// allocation throws outside a loan, having given back what it filled.
int cashFlowColumns(const korvald_column* columns, int columnCount, long long count, const char* scenariosJson,
                    bool perLoan, korvald_cashflow_rows* scenarios, int scenarioCount, int* loanError,
                    char** loanMessage);

/// korvald_free_cashflow_rows.
void freeCashFlowRows(korvald_cashflow_rows* rows);

}  // namespace kv::api
