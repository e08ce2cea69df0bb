/*
 * Reads a computed record into plain rows, and can run a loan's terms through the engine on a
 * local record to get such rows. An entered payment is used as it stands, without the settlement's
 * comparison and choice.
 */
#include "loan/schedule_rows.hpp"

#include "loan/request_fill.hpp"
#include "loan/results.hpp"

#include "request_layout.hpp"

#include <array>

namespace kv::loan {

namespace rq = engine::request;

std::vector<PeriodRow> scheduleRowsOf(ConstBytes request) {
  namespace row = rq::schedule_row;
  std::vector<PeriodRow> rows;
  const int last = finalPeriod(request);
  rows.reserve(static_cast<std::size_t>(last));
  for (int n = 1; n <= last; ++n) {
    const auto k = static_cast<std::size_t>(n);
    rows.push_back(PeriodRow{read(request, rq::schedule.at(k, row::principal)).units(),
                             read(request, rq::schedule.at(k, row::interest)).units(),
                             read(request, rq::schedule.at(k, row::insurance)).units(),
                             read(request, rq::schedule.at(k, row::balance)).units(),
                             read(request, rq::schedule.at(k, row::payment)).units()});
  }
  return rows;
}

// Works on a copy, so the caller's terms keep their extras and their rate request.
std::vector<PeriodRow> scheduleOfTerms(const LoanTerms& terms, const EngineEntry& engine) {
  std::array<unsigned char, rq::kSize> request{};
  LoanTerms plain = terms;
  plain.extras.clear();
  plain.aprAsked = false;
  fillRequest(plain, Bytes(request));
  // Set after fillRequest, which writes the payment but no request code.
  writeText(Bytes(request), rq::requestCode, terms.payment.isZero() ? "B" : "2");
  engine(request.data());
  // A payment of zero or below means there is no schedule to read, so the caller gets an empty
  // list.
  if (read(ConstBytes(request), rq::payment).units() <= 0) return {};
  return scheduleRowsOf(ConstBytes(request));
}

}  // namespace kv::loan
