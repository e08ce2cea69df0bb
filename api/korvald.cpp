// The C entries of libkorvald.so: nothing is thrown across them, and every text returned is the caller's to free.
#include "korvald.h"

#include "cashflows_json.hpp"
#include "columns.hpp"
#include "decisions_json.hpp"
#include "loan_json.hpp"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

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

}  // namespace

extern "C" {

char* korvald_compute(const char* loan_json) {
  if (loan_json == nullptr) return copied(R"x({"error":{"kind":"loan","option":null,"message":"no loan (NULL)"}})x");
  return guarded([&] { return kv::api::computeLoanJson(loan_json); });
}

char* korvald_compute_summary(const char* loans_json) {
  if (loans_json == nullptr) return copied(R"x({"error":{"kind":"loan","option":null,"message":"no loan (NULL)"}})x");
  return guarded([&] { return kv::api::summaryJson(loans_json); });
}

char* korvald_read_loan_file(const char* path) {
  if (path == nullptr) return copied(R"x({"error":{"kind":"loan","option":null,"message":"no file (NULL)"}})x");
  return guarded([&] { return kv::api::loanFileJson(path); });
}

char* korvald_cashflows(const char* request_json) {
  if (request_json == nullptr)
    return copied(R"x({"error":{"kind":"request","option":null,"message":"no request (NULL)"}})x");
  return guarded([&] { return kv::api::cashFlowsJson(request_json); });
}

char* korvald_cashflow_summary(const char* request_json) {
  if (request_json == nullptr)
    return copied(R"x({"error":{"kind":"request","option":null,"message":"no request (NULL)"}})x");
  return guarded([&] { return kv::api::cashFlowSummaryJson(request_json); });
}

char* korvald_compare(const char* loans_json) {
  if (loans_json == nullptr) return copied(R"x({"error":{"kind":"loan","option":null,"message":"no loans (NULL)"}})x");
  return guarded([&] { return kv::api::compareJson(loans_json); });
}

char* korvald_refinance(const char* request_json) {
  if (request_json == nullptr) {
    return copied(R"x({"error":{"kind":"loan","option":null,"message":"no refinancing (NULL)"}})x");
  }
  return guarded([&] { return kv::api::refinanceJson(request_json); });
}

char* korvald_solve(const char* loan_json) {
  if (loan_json == nullptr) return copied(R"x({"error":{"kind":"loan","option":null,"message":"no loan (NULL)"}})x");
  return guarded([&] { return kv::api::solveJson(loan_json); });
}

char* korvald_yearly(const char* loan_json) {
  if (loan_json == nullptr) return copied(R"x({"error":{"kind":"loan","option":null,"message":"no loan (NULL)"}})x");
  return guarded([&] { return kv::api::yearlyJson(loan_json); });
}

int korvald_compute_columns(const korvald_column* columns, int column_count, long long count,
                            korvald_column_results* results) {
  if (results == nullptr) return -1;
  try {
    return kv::api::computeColumns(columns, column_count, count, *results);
  } catch (...) {
    return -1;  // allocation failing before the first loan: nothing is filled
  }
}

void korvald_free(char* text) { std::free(text); }

const char* korvald_version(void) {
  static const std::string version = kv::api::versionText();
  return version.c_str();
}

}  // extern "C"
