// The columnar call: a portfolio's loans as columns in, their figures as arrays of int64 out, each loan computed
// as a batch line is (its cells, the batch's reading, checks and computation) with no JSON on either side.
#include "columns.hpp"

#include "loan_json.hpp"

#include "batch_line.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace kv::api {

namespace {

using kvcalc::BatchFigures;
using kvcalc::BatchLoans;

// Gives null instead of throwing when memory runs out. computeColumns() calls refuse() from its
// exception handlers, where a throw would leave the function and cut off the remaining loans; this
// way the loan keeps its outcome and only lacks its message.
char* copied(const std::string& text) noexcept {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// Writes cents as a decimal with two places, the form a cell of text would have. For -5 the
// magnitude is 5, the fraction "5" is padded to "05", and the result is "-0.05".
std::string centsText(long long cents) {
  const bool negative = cents < 0;
  // the magnitude of the most negative cents too
  const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(cents) : cents;
  std::string fraction = std::to_string(magnitude % 100);
  if (fraction.size() < 2) fraction.insert(0, 1, '0');
  // The sign is written apart because the whole part of a small negative amount is 0 and would
  // lose it.
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + '.' + fraction;
}

// Result arrays are optional: the caller leaves null those it does not want.
template <class T>
void put(T* array, long long n, T value) {
  if (array != nullptr) array[n] = value;
}

// Touches only outcome and message. The figures stay at the zeros that clear() wrote, so clear()
// must have run for the loan.
void refuse(korvald_column_results& r, long long n, int outcome, const std::string& message) {
  put(r.error, n, outcome);
  if (r.message != nullptr) r.message[n] = copied(message);
}

// A figure that was not asked for or does not exist is written as 0, and rate_asked and
// has_interest_saved tell it from a true 0. An interest saving of 0 has its flag at 1, a missing
// one at 0.
void fill(korvald_column_results& r, long long n, const BatchFigures& f) {
  put(r.payment, n, static_cast<long long>(f.payment));
  put(r.total_interest, n, static_cast<long long>(f.totalInterest));
  put(r.total_paid, n, static_cast<long long>(f.totalPaid));
  put(r.total_of_payments, n, static_cast<long long>(f.totalOfPayments));
  put(r.final_period, n, static_cast<long long>(f.finalPeriod));
  put(r.annual_percentage_rate, n, static_cast<long long>(f.aprAsked ? f.annualPercentageRate : 0));
  put(r.odd_days, n, static_cast<long long>(f.aprAsked ? f.oddDays : 0));
  put(r.interest_saved, n, static_cast<long long>(f.interestSaved.value_or(0)));
  put(r.rate_asked, n, static_cast<unsigned char>(f.aprAsked ? 1 : 0));
  put(r.has_interest_saved, n, static_cast<unsigned char>(f.interestSaved ? 1 : 0));
  put(r.error, n, static_cast<int>(KORVALD_COMPUTED));
}

// Every figure zero and no message: what a loan holds before its outcome.
void clear(korvald_column_results& r, long long n) {
  BatchFigures none;
  fill(r, n, none);
  // The pointer is overwritten, not freed, so the array must not still own messages from an
  // earlier call.
  if (r.message != nullptr) r.message[n] = nullptr;
}

}  // namespace

kvcalc::BatchLoans* threadLoans(std::string& loadError) {
  // what a thread keeps from one call to the next, as a batch's worker does: the engine loaded once (a failed load
  // is tried again on the next call)
  thread_local std::optional<BatchLoans> loans;
  // The optional stays empty after a failed load, which is what makes the next call try again. The
  // returned pointer refers to this thread's own object, so it must not be handed to another
  // thread or kept beyond the thread's life.
  if (!loans) {
    std::optional<kvcalc::EngineModules> modules = kvcalc::EngineModules::load(loadError, libraryModuleDirs());
    if (!modules) return nullptr;
    loans.emplace(std::move(*modules), kvcalc::BatchFormat::Csv);
  }
  return &*loans;
}

// The missing flag is tested first, so the value under a flagged entry is not read. The column
// must have passed termsOf(), which makes sure that the array of its kind is there.
std::string cellOf(const korvald_column& column, long long n) {
  const auto k = static_cast<std::size_t>(n);
  if (column.missing != nullptr && column.missing[k] != 0) return {};
  switch (column.kind) {
    case KORVALD_TEXT:
      return column.text[k] == nullptr ? std::string() : std::string(column.text[k]);
    case KORVALD_INTEGER:
      return std::to_string(column.numbers[k]);
    // Stands for cents, the one kind left once termsOf() has accepted the column: 150000 becomes
    // "1500.00", where an integer column would give "150000".
    default:
      return centsText(column.numbers[k]);
  }
}

// Adds one term per column, so with `terms` empty at the start, term c belongs to column c; the
// loops that read cells rely on this. On a refusal, `terms` may already hold the columns before
// the faulty one.
std::optional<std::string> termsOf(const korvald_column* columns, int count, kvcalc::BatchColumns& terms) {
  for (int c = 0; c < count; ++c) {
    const korvald_column& column = columns[c];
    if (column.name == nullptr) return "column " + std::to_string(c + 1) + " has no name";
    std::string name = column.name;
    // Names are looked up without leading dashes and in lower case, so "--Payment" and "payment"
    // find the same option. The messages keep the caller's own letters.
    if (name.rfind("--", 0) == 0) name.erase(0, 2);
    std::string lowered = name;
    for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const kvcalc::LoanOption* option = kvcalc::findLoanOption(lowered);
    if (option == nullptr) return "'" + name + "' is not a loan option name";
    // Compares the options found, not the names, so two spellings of one option count as naming it
    // twice.
    for (const kvcalc::LoanOption* earlier : terms)
      if (earlier == option) return "the column '" + name + "' is named twice";
    // The array must fit the kind: a text column with only numbers is refused, and so is a kind
    // that is none of the three.
    const bool text = column.kind == KORVALD_TEXT && column.text != nullptr;
    const bool numbers = (column.kind == KORVALD_INTEGER || column.kind == KORVALD_CENTS) && column.numbers != nullptr;
    if (!text && !numbers) return "the column '" + name + "' has no values of its kind";
    terms.push_back(option);
  }
  return std::nullopt;
}

int computeColumns(const korvald_column* columns, int columnCount, long long count, korvald_column_results& results) {
  if (count < 0 || columnCount < 0 || (columnCount > 0 && columns == nullptr)) return -1;
  // Each loan gets a defined result before anything can be refused, so the early returns below
  // leave no entry unset.
  for (long long n = 0; n < count; ++n) clear(results, n);
  kvcalc::BatchColumns terms;
  if (const auto refused = termsOf(columns, columnCount, terms)) {
    // The call itself still succeeds with 0, since the refusal is recorded as the outcome of each
    // loan.
    for (long long n = 0; n < count; ++n) refuse(results, n, KORVALD_COLUMN_REFUSED, *refused);
    return 0;
  }
  // With no loans there is nothing to compute, so the engine is not loaded.
  if (count == 0) return 0;
  std::string loadError;
  BatchLoans* loans = threadLoans(loadError);
  if (loans == nullptr) {
    for (long long n = 0; n < count; ++n) refuse(results, n, KORVALD_ENGINE_FAILED, loadError);
    return 0;
  }
  std::vector<std::string> cells(terms.size());
  for (long long n = 0; n < count; ++n) {
    // The try block sits inside the loop so that a failure costs one loan and the next still runs.
    // The named exceptions come before the catch for the rest, which reports no detail.
    try {
      for (std::size_t c = 0; c < terms.size(); ++c) cells[c] = cellOf(columns[c], n);
      BatchFigures figures;
      if (const auto refused = loans->figuresOf(static_cast<int>(n + 1), cells, terms, figures))
        refuse(results, n, KORVALD_LOAN_REFUSED, *refused);
      else fill(results, n, figures);
    } catch (const kvcalc::ModuleError& e) {
      refuse(results, n, KORVALD_ENGINE_FAILED, e.what());
    } catch (const std::bad_alloc&) {
      refuse(results, n, KORVALD_ENGINE_FAILED, "out of memory");
    } catch (...) {
      refuse(results, n, KORVALD_ENGINE_FAILED, "internal error");
    }
  }
  return 0;
}

}  // namespace kv::api
