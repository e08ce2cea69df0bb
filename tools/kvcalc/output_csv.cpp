#include "decimal_text.hpp"
#include "output.hpp"

#include <sstream>

namespace kv::kvcalc {

std::string csvOutput(const LoanFigures& f) {
  std::ostringstream out;
  out << "period,principal,interest,insurance,payment,balance\n";
  for (const ScheduleLine& l : f.schedule) {
    out << l.period << ',' << formatMoney(l.principal) << ',' << formatMoney(l.interest) << ','
        << formatMoney(l.insurance) << ',' << formatMoney(l.payment) << ',' << formatMoney(l.balance) << '\n';
  }
  return out.str();
}

}  // namespace kv::kvcalc
