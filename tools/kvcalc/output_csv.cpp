#include "decimal_text.hpp"
#include "output.hpp"

#include <sstream>

namespace kv::kvcalc {

std::string csvOutput(const LoanFigures& f) {
  std::ostringstream out;
  // the extra column comes last, so that a reader of the plain columns reads them where they always were
  out << "period,principal,interest,insurance,payment,balance" << (f.hasExtras ? ",extra" : "") << '\n';
  for (const ScheduleLine& l : f.schedule) {
    out << l.period << ',' << formatMoney(l.principal) << ',' << formatMoney(l.interest) << ','
        << formatMoney(l.insurance) << ',' << formatMoney(l.payment) << ',' << formatMoney(l.balance);
    if (f.hasExtras) out << ',' << formatMoney(l.extra);
    out << '\n';
  }
  return out.str();
}

}  // namespace kv::kvcalc
