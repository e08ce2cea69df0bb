#pragma once
/// The columnar call: loans as columns in, their figures as arrays of int64 out, each loan computed as a batch
/// line is.

#include "korvald.h"

#include "batch_line.hpp"

#include <optional>
#include <string>

namespace kv::api {

/// The thread's own batch of loans, its engine loaded on the first call; nothing, and why in `loadError`, when
/// the engine cannot be loaded (tried again on the next call).
kvcalc::BatchLoans* threadLoans(std::string& loadError);

/// The columns' terms in order, or why the columns cannot be read (every loan's refusal then).
std::optional<std::string> termsOf(const korvald_column* columns, int count, kvcalc::BatchColumns& terms);

/// Loan `n`'s value in a column as the batch file's cell; empty for none.
std::string cellOf(const korvald_column& column, long long n);

/// korvald_compute_columns: 0 when every loan has its outcome, -1 when the call itself is wrong. Throws only
/// what allocation throws outside a loan.
int computeColumns(const korvald_column* columns, int columnCount, long long count, korvald_column_results& results);

}  // namespace kv::api
