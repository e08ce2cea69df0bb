/*
 * Writes the insurance basis and its rate rows into the worksheet's engine request.
 */
#include "request_fill.hpp"

namespace kv::kvcalc {

namespace rq = engine::request;

void fillInsurance(worksheet::Worksheet& sheet, const InsuranceInput& insurance) {
  const Bytes r(sheet.request);
  namespace ir = rq::insurance_row;
  writeChar(r, rq::insuranceBasis, insurance.basis);
  // Request rows count from 1, input rows from 0; input past the request's row count is left out.
  for (std::size_t k = 1; k <= insurance.rows.size() && k <= rq::insuranceRates.count; ++k) {
    write(r, rq::insuranceRates.at(k, ir::rate), SDecimal<1, 4>::fromUnits(insurance.rows[k - 1].rate));
    write(r, rq::insuranceRates.at(k, ir::months), rq::Months::fromUnits(insurance.rows[k - 1].months));
  }
}

}  // namespace kv::kvcalc
