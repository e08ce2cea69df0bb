// The cash flow call on columns: each loan read and computed as a batch line is, its schedule projected under every
// scenario, the rows written into arrays of int64 for the caller.
#include "cashflow_columns.hpp"

#include "cashflows_json.hpp"
#include "columns.hpp"

#include "loan/pool_cashflows.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace kv::api {

namespace {

using Array = long long* korvald_cashflow_rows::*;

// the arrays of a scenario's rows beside the figures of a row, in one order
constexpr std::array<Array, 10> kFigureArrays{
    &korvald_cashflow_rows::scheduled_payment, &korvald_cashflow_rows::scheduled_principal,
    &korvald_cashflow_rows::interest,          &korvald_cashflow_rows::prepaid,
    &korvald_cashflow_rows::defaulted,         &korvald_cashflow_rows::loss,
    &korvald_cashflow_rows::recovery,          &korvald_cashflow_rows::fee,
    &korvald_cashflow_rows::balance,           &korvald_cashflow_rows::cash_flow};

// The copy comes from malloc because freeCashFlowRows() and the cleanup in cashFlowColumns()
// release it with free. Failure throws, so a null pointer in a result means that nothing was put
// there, not that memory ran out.
char* copied(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out == nullptr) throw std::bad_alloc();
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// The extra byte keeps the request above zero, so an empty set of rows still gets a real pointer
// and null can only mean a failed allocation. The copy is skipped for an empty vector, whose
// data() may be null.
long long* arrayOf(const std::vector<long long>& values) {
  auto* out = static_cast<long long*>(std::malloc(values.size() * sizeof(long long) + 1));
  if (out == nullptr) throw std::bad_alloc();
  if (!values.empty()) std::memcpy(out, values.data(), values.size() * sizeof(long long));
  return out;
}

// One scenario's rows as they are projected, column by column.
struct RowColumns {
  // `loan` is filled only at loan level; at pool level it stays empty and into() leaves the
  // caller's pointer null.
  std::vector<long long> loan, period;
  std::array<std::vector<long long>, 10> figures;

  // Rows are appended, so at loan level the loans follow one another in the order of the calls,
  // each a run of consecutive rows marked with the loan's index counted from 0.
  void add(const std::vector<loan::CashFlowRow>& rows, long long loanIndex, bool perLoan) {
    for (const loan::CashFlowRow& r : rows) {
      if (perLoan) loan.push_back(loanIndex);
      period.push_back(r.period);
      // The order here must be that of kFigureArrays, since position is the only link between a
      // figure and its array: the third figure, interest, lands in the third member pointer.
      // Swapping two entries in one list alone would compile and exchange two columns.
      const std::array<std::int64_t, 10> f{r.scheduledPayment, r.scheduledPrincipal,
                                           r.interest,         r.prepaid,
                                           r.defaulted,        r.loss,
                                           r.recovery,         r.fee,
                                           r.balance,          r.cashFlow};
      for (std::size_t c = 0; c < f.size(); ++c) figures[c].push_back(f[c]);
    }
  }

  // `out` must hold no arrays of its own yet, as its pointers are overwritten without being freed.
  // Each array is stored as soon as it is made, so when a later allocation throws, the caller's
  // cleanup finds the earlier ones.
  void into(korvald_cashflow_rows& out, bool perLoan) const {
    out.row_count = static_cast<long long>(period.size());
    if (perLoan) out.loan = arrayOf(loan);
    out.period = arrayOf(period);
    for (std::size_t c = 0; c < kFigureArrays.size(); ++c) out.*kFigureArrays[c] = arrayOf(figures[c]);
  }
};

template <class T>
void put(T* array, long long n, T value) {
  if (array != nullptr) array[n] = value;
}

}  // namespace

// Frees what the struct points to, not the struct, which belongs to the caller. Resetting it
// afterwards makes a second call harmless, since free does nothing with null.
void freeCashFlowRows(korvald_cashflow_rows* rows) {
  if (rows == nullptr) return;
  std::free(rows->loan);
  std::free(rows->period);
  for (const Array a : kFigureArrays) std::free(rows->*a);
  std::free(rows->error_term);
  std::free(rows->error_message);
  *rows = korvald_cashflow_rows{};
}

int cashFlowColumns(const korvald_column* columns, int columnCount, long long count, const char* scenariosJson,
                    bool perLoan, korvald_cashflow_rows* scenarios, int scenarioCount, int* loanError,
                    char** loanMessage) {
  // The arguments are checked before any output is touched, so a call that returns -1 leaves the
  // caller's arrays as they were.
  if (count < 0 || columnCount < 0 || (columnCount > 0 && columns == nullptr) || scenariosJson == nullptr ||
      scenarios == nullptr || scenarioCount < 0)
    return -1;
  const std::optional<std::vector<ScenarioRun>> runs = scenarioRunsOf(scenariosJson);
  // The caller's array is indexed by scenario below, so its length must be that of the JSON list.
  // A scenario with a refused term still counts, because it has an entry of its own.
  if (!runs || runs->size() != static_cast<std::size_t>(scenarioCount)) return -1;
  // The outputs are emptied before the try block: the cleanup in its handler frees whatever
  // pointers it finds, and must find only null or what this call allocated.
  for (int s = 0; s < scenarioCount; ++s) scenarios[s] = korvald_cashflow_rows{};
  for (long long n = 0; n < count; ++n) {
    put(loanError, n, static_cast<int>(KORVALD_COMPUTED));
    put(loanMessage, n, static_cast<char*>(nullptr));
  }
  const auto refuse = [&](long long n, int outcome, const std::string& message) {
    put(loanError, n, outcome);
    if (loanMessage != nullptr) loanMessage[n] = copied(message);
  };
  try {
    std::vector<RowColumns> out(runs->size());
    std::vector<std::vector<loan::CashFlowRow>> pools(runs->size());
    long long startBalance = 0, projected = 0;
    kvcalc::BatchColumns terms;
    std::string loadError;
    kvcalc::BatchLoans* loans = nullptr;
    // A refusal here concerns the call's loans as a whole, so each one gets the same outcome and
    // message. `loans` stays null, the loan loop does not run, and the scenarios are still filled,
    // with no rows and a loan count of 0.
    if (const auto refused = termsOf(columns, columnCount, terms)) {
      for (long long n = 0; n < count; ++n) refuse(n, KORVALD_COLUMN_REFUSED, *refused);
    } else if (count > 0 && (loans = threadLoans(loadError)) == nullptr) {
      for (long long n = 0; n < count; ++n) refuse(n, KORVALD_ENGINE_FAILED, loadError);
    }
    // Cells and schedule are kept outside the loop so that their storage is reused from one loan
    // to the next.
    std::vector<std::string> cells(terms.size());
    std::vector<loan::ScheduledPeriod> schedule;
    for (long long n = 0; loans != nullptr && n < count; ++n) {
      std::int64_t amount = 0;
      try {
        for (std::size_t c = 0; c < terms.size(); ++c) cells[c] = cellOf(columns[c], n);
        // Loans are numbered from 1 here, as lines are, while the result arrays and the rows' loan
        // index count from 0.
        if (const auto refused = loans->scheduleOf(static_cast<int>(n + 1), cells, terms, schedule, amount)) {
          refuse(n, KORVALD_LOAN_REFUSED, *refused);
          continue;
        }
      } catch (const kvcalc::ModuleError& e) {
        // An engine failure is kept to the loan that met it and the next loan is tried. Other
        // exceptions, such as a failed allocation, go to the outer handler and end the call.
        refuse(n, KORVALD_ENGINE_FAILED, e.what());
        continue;
      }
      // the schedule read once, projected under every scenario
      for (std::size_t s = 0; s < runs->size(); ++s) {
        if ((*runs)[s].error) continue;
        const std::vector<loan::CashFlowRow> rows = loan::projectCashFlows(schedule, amount, (*runs)[s].rates);
        if (perLoan) out[s].add(rows, n, true);
        else loan::addToPool(pools[s], rows);
      }
      // Reached only by loans that have a schedule, so balance and count cover the same loans as
      // the rows. With amounts 100 and 200 scheduled and a third loan refused, each usable
      // scenario reports 300 and 2.
      startBalance += amount;
      ++projected;
    }
    for (std::size_t s = 0; s < runs->size(); ++s) {
      korvald_cashflow_rows& rows = scenarios[s];
      if (const auto& error = (*runs)[s].error) {
        rows.error_term = copied(error->term);
        rows.error_message = copied(error->message);
        continue;
      }
      // A pool's rows are complete only after the last loan, so they are turned into columns here,
      // through the same path as single loans. The index 0 is not stored.
      if (!perLoan) out[s].add(pools[s], 0, false);
      out[s].into(rows, perLoan);
      rows.start_balance = startBalance;
      rows.loans = projected;
    }
  } catch (...) {
    // The caller gets an exception instead of a result, so what was allocated is given back first.
    // Messages not yet written are null from the start of the call, which makes freeing the whole
    // array valid.
    for (int s = 0; s < scenarioCount; ++s) freeCashFlowRows(&scenarios[s]);
    for (long long n = 0; loanMessage != nullptr && n < count; ++n) {
      std::free(loanMessage[n]);
      loanMessage[n] = nullptr;
    }
    throw;
  }
  return 0;
}

}  // namespace kv::api
