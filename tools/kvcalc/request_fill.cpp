#include "request_fill.hpp"

namespace kv::kvcalc {

namespace rq = engine::request;

void fillAprInputs(worksheet::Worksheet& sheet, const AprInput& apr) {
  const Bytes r(sheet.request);
  write(r, rq::prepaidFinanceCharge, rq::Money::fromUnits(apr.prepaidFinanceCharge));
  writeText(r, rq::aprDateFrom, apr.loanDate.empty() ? "000000" : apr.loanDate);
  writeText(r, rq::aprDateTo, apr.firstPayment.empty() ? "000000" : apr.firstPayment);
}

}  // namespace kv::kvcalc
