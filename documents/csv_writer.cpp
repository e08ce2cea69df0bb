#include "documents/csv_writer.hpp"

#include "loan/decimal_text.hpp"

#include <sstream>

namespace kv::documents {

std::string scheduleCsv(const loan::Results& f) {
  std::ostringstream out;
  // the extra column comes last, so that a reader of the plain columns reads them where they always were
  // so is the due date, which comes with a first payment date
  const bool dated = !f.schedule.empty() && f.schedule.front().due.has_value();
  out << "period,principal,interest,insurance,payment,balance" << (f.hasExtras ? ",extra" : "")
      << (dated ? ",date" : "") << '\n';
  for (const loan::ScheduleRow& l : f.schedule) {
    out << l.period << ',' << loan::formatMoney(l.principal) << ',' << loan::formatMoney(l.interest) << ','
        << loan::formatMoney(l.insurance) << ',' << loan::formatMoney(l.payment) << ',' << loan::formatMoney(l.balance);
    if (f.hasExtras) out << ',' << loan::formatMoney(l.extra);
    if (l.due) out << ',' << loan::isoDate(*l.due);
    out << '\n';
  }
  return out.str();
}

}  // namespace kv::documents
