#pragma once
/// The columnar call: loans as columns in, their figures as arrays of int64 out, each loan computed as a batch
/// line is.

#include "korvald.h"

namespace kv::api {

/// korvald_compute_columns: 0 when every loan has its outcome, -1 when the call itself is wrong. Throws only
/// what allocation throws outside a loan.
int computeColumns(const korvald_column* columns, int columnCount, long long count, korvald_column_results& results);

}  // namespace kv::api
