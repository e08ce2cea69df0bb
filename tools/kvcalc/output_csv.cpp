#include "loan_options.hpp"
#include "output.hpp"

#include <sstream>

namespace kv::kvcalc {

std::string csvOutput(const loan::Results& f) {
  std::ostringstream out;
  // the extra column comes last, so that a reader of the plain columns reads them where they always were
  // so is the due date, which comes with a first payment date
  const bool dated = !f.schedule.empty() && f.schedule.front().due.has_value();
  out << "period,principal,interest,insurance,payment,balance" << (f.hasExtras ? ",extra" : "")
      << (dated ? ",date" : "") << '\n';
  for (const loan::ScheduleRow& l : f.schedule) {
    out << l.period << ',' << formatMoney(l.principal) << ',' << formatMoney(l.interest) << ','
        << formatMoney(l.insurance) << ',' << formatMoney(l.payment) << ',' << formatMoney(l.balance);
    if (f.hasExtras) out << ',' << formatMoney(l.extra);
    if (l.due) out << ',' << loan::isoDate(*l.due);
    out << '\n';
  }
  return out.str();
}

}  // namespace kv::kvcalc
