#include "korvald1.h"

#include "dispatch.hpp"
#include "module_services.hpp"
#include "request_layout.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Programs that know only KORVALD keep the line on standard error, where it has always gone.
void toStandardError(const char* line, void*) {
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
}

}  // namespace

extern "C" [[gnu::visibility("default")]] void KORVALD1_WITH_CONSOLE(unsigned char* request, KORVALD1_CONSOLE console,
                                                                     void* context) {
  if (request == nullptr) return;
  namespace rq = kv::engine::request;
  const kv::Bytes record(request, rq::kSize);
  // The record as sent, so that a failed call can leave it untouched with its results cleared. The schedule
  // rows are results only, so everything but them is kept.
  constexpr std::size_t kRowsFrom = rq::schedule.offset, kRowsTo = rq::schedule.offset + rq::schedule.size();
  std::array<unsigned char, rq::kSize - rq::schedule.size()> sent{};
  std::copy(record.begin(), record.begin() + kRowsFrom, sent.begin());
  std::copy(record.begin() + kRowsTo, record.end(), sent.begin() + kRowsFrom);
  try {
    kv::engine::ModuleServices services(reinterpret_cast<const void*>(&KORVALD1_WITH_CONSOLE), console, context);
    kv::engine::runRequest(record, services);
  } catch (...) {
    std::copy(sent.begin(), sent.begin() + kRowsFrom, record.begin());
    std::copy(sent.begin() + kRowsFrom, sent.end(), record.begin() + kRowsTo);
    try {
      kv::engine::clearResults(record);
    } catch (...) {
    }
  }
}

extern "C" [[gnu::visibility("default")]] void KORVALD1(unsigned char* request) {
  KORVALD1_WITH_CONSOLE(request, toStandardError, nullptr);
}
