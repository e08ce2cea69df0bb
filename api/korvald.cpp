// The C entries of libkorvald.so: nothing is thrown across them, and every text returned is the caller's to free.
#include "korvald.h"

#include "cashflow_columns.hpp"
#include "cashflows_json.hpp"
#include "columns.hpp"
#include "decisions_json.hpp"
#include "loan_json.hpp"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

char* copied(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

constexpr const char* kInternalError = R"({"error":{"kind":"engine","option":null,"message":"internal error"}})";

// An exception here is allocation failing or a fault of ours: the caller gets an error object, never the unwinding.
template <class Make>
char* guarded(Make make) noexcept {
  try {
    return copied(make());
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (...) {
    return copied(kInternalError);
  }
}

// A text entry: NULL is refused with an error object of its own kind, anything else handed to `call`.
template <class Call>
char* textEntry(const char* text, std::string_view kind, std::string_view missing, Call call) noexcept {
  if (text == nullptr) {
    return guarded([&] {
      return R"x({"error":{"kind":")x" + std::string(kind) + R"x(","option":null,"message":")x" + std::string(missing) +
             R"x( (NULL)"}})x";
    });
  }
  return guarded([&] { return call(text); });
}

}  // namespace

extern "C" {

char* korvald_compute(const char* loan_json) {
  return textEntry(loan_json, "loan", "no loan", kv::api::computeLoanJson);
}

char* korvald_compute_summary(const char* loans_json) {
  return textEntry(loans_json, "loan", "no loan", kv::api::summaryJson);
}

char* korvald_read_loan_file(const char* path) { return textEntry(path, "loan", "no file", kv::api::loanFileJson); }

char* korvald_cashflows(const char* request_json) {
  return textEntry(request_json, "request", "no request", kv::api::cashFlowsJson);
}

char* korvald_cashflow_summary(const char* request_json) {
  return textEntry(request_json, "request", "no request", kv::api::cashFlowSummaryJson);
}

char* korvald_compare(const char* loans_json) {
  return textEntry(loans_json, "loan", "no loans", kv::api::compareJson);
}

char* korvald_refinance(const char* request_json) {
  return textEntry(request_json, "loan", "no refinancing", kv::api::refinanceJson);
}

char* korvald_solve(const char* loan_json) { return textEntry(loan_json, "loan", "no loan", kv::api::solveJson); }

char* korvald_yearly(const char* loan_json) { return textEntry(loan_json, "loan", "no loan", kv::api::yearlyJson); }

int korvald_compute_columns(const korvald_column* columns, int column_count, long long count,
                            korvald_column_results* results) {
  if (results == nullptr) return -1;
  try {
    return kv::api::computeColumns(columns, column_count, count, *results);
  } catch (...) {
    return -1;  // allocation failing before the first loan: nothing is filled
  }
}

int korvald_cashflow_columns(const korvald_column* columns, int column_count, long long count,
                             const char* scenarios_json, int per_loan, korvald_cashflow_rows* scenarios,
                             int scenario_count, int* loan_error, char** loan_message) {
  try {
    return kv::api::cashFlowColumns(columns, column_count, count, scenarios_json, per_loan != 0, scenarios,
                                    scenario_count, loan_error, loan_message);
  } catch (...) {
    return -1;  // allocation failing: what was filled is given back
  }
}

void korvald_free_cashflow_rows(korvald_cashflow_rows* rows) { kv::api::freeCashFlowRows(rows); }

void korvald_free(char* text) { std::free(text); }

const char* korvald_version(void) {
  static const std::string version = kv::api::versionText();
  return version.c_str();
}

}  // extern "C"
