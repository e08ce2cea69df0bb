/*
 * Runs one request record in place: decodes it, computes the loan, then writes the results back
 * into it or, on a refusal, clears them. The variant with extras also reports the extra principal
 * of each period.
 */
#include "dispatch.hpp"

#include "compute_loan.hpp"

#include <algorithm>
#include <cassert>

namespace kv::engine {

void runRequest(Bytes record, ServiceCalls& services, Forms forms) {
  assert(record.size() == request::kSize);
  LoanRequest request = decodeRequest(ConstBytes(record));
  request.forms = forms;
  const LoanResult result = computeLoan(request, services);
  // refused: the record as sent, its results cleared
  if (result.refused) clearResults(record);
  else encodeResult(result, record);
}

void runRequest(Bytes record, ServiceCalls& services, std::vector<ExtraPayment> extras,
                std::span<std::int64_t, static_cast<std::size_t>(kMaxPeriods)> rowExtras, Forms forms) {
  assert(record.size() == request::kSize);
  LoanRequest request = decodeRequest(ConstBytes(record));
  request.extras = std::move(extras);
  request.forms = forms;
  const LoanResult result = computeLoan(request, services);
  // Zeroed before the refusal test, so a refused loan leaves no earlier figures here.
  std::fill(rowExtras.begin(), rowExtras.end(), 0);
  if (result.refused) {
    clearResults(record);
    return;
  }
  // Index n holds period n + 1; periods past the schedule's end keep their zero.
  for (std::size_t n = 0; n < result.schedule.rows.size() && n < rowExtras.size(); ++n)
    rowExtras[n] = result.schedule.rows[n].extra.units();
  encodeResult(result, record);
}

}  // namespace kv::engine
