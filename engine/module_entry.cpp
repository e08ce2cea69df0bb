#include "korvald1.h"

#include "dispatch.hpp"
#include "module_services.hpp"
#include "request_layout.hpp"
#include "schedule_run.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

// Programs that know only KORVALD keep the line on standard error, where it has always gone.
void toStandardError(const char* line, void*) {
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
}

namespace rq = kv::engine::request;

// One call on the record; when it fails the record is left as sent with its results cleared.
template <class Run>
void guardedCall(unsigned char* request, Run&& run) {
  const kv::Bytes record(request, rq::kSize);
  // The record as sent, so that a failed call can leave it untouched with its results cleared. The schedule
  // rows are results only, so everything but them is kept.
  constexpr std::size_t kRowsFrom = rq::schedule.offset, kRowsTo = rq::schedule.offset + rq::schedule.size();
  std::array<unsigned char, rq::kSize - rq::schedule.size()> sent{};
  std::copy(record.begin(), record.begin() + kRowsFrom, sent.begin());
  std::copy(record.begin() + kRowsTo, record.end(), sent.begin() + kRowsFrom);
  try {
    run(record);
  } catch (...) {
    std::copy(sent.begin(), sent.begin() + kRowsFrom, record.begin());
    std::copy(sent.begin() + kRowsFrom, sent.end(), record.begin() + kRowsTo);
    try {
      kv::engine::clearResults(record);
    } catch (...) {
    }
  }
}

}  // namespace

extern "C" [[gnu::visibility("default")]] void KORVALD1_WITH_CONSOLE(unsigned char* request, KORVALD1_CONSOLE console,
                                                                     void* context) {
  if (request == nullptr) return;
  guardedCall(request, [&](kv::Bytes record) {
    kv::engine::ModuleServices services(reinterpret_cast<const void*>(&KORVALD1_WITH_CONSOLE), console, context);
    kv::engine::runRequest(record, services);
  });
}

extern "C" [[gnu::visibility("default")]] int KORVALD1_WITH_EXTRAS(unsigned char* request,
                                                                   const struct korvald1_extra* extras, int count,
                                                                   long long* row_extras, KORVALD1_CONSOLE console,
                                                                   void* context) {
  if (request == nullptr || count < 0 || (count > 0 && extras == nullptr)) return -1;
  std::vector<kv::engine::ExtraPayment> list;
  try {
    list.reserve(static_cast<std::size_t>(count));
  } catch (...) {
    return -1;
  }
  for (int n = 0; n < count; ++n) {
    const korvald1_extra& e = extras[n];
    const bool valid = e.amount_cents > 0 && e.amount_cents <= kv::engine::kAllNines.units() && e.first_period >= 1 &&
                       e.every >= 0 && (e.last_period == 0 || e.last_period >= e.first_period);
    if (!valid) return -1;
    list.push_back(
        kv::engine::ExtraPayment{kv::engine::Money::fromUnits(e.amount_cents), e.first_period, e.last_period, e.every});
  }
  std::array<std::int64_t, static_cast<std::size_t>(kv::engine::kMaxPeriods)> rows{};
  guardedCall(request, [&](kv::Bytes record) {
    kv::engine::ModuleServices services(reinterpret_cast<const void*>(&KORVALD1_WITH_CONSOLE), console, context);
    kv::engine::runRequest(record, services, std::move(list), rows);
  });
  if (row_extras != nullptr) std::copy(rows.begin(), rows.end(), row_extras);
  return 0;
}

extern "C" [[gnu::visibility("default")]] void KORVALD1(unsigned char* request) {
  KORVALD1_WITH_CONSOLE(request, toStandardError, nullptr);
}
