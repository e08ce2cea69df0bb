#include "schedule_csv.hpp"

#include "loan_terms.hpp"
#include "loan/loan_dates.hpp"
#include "loan/results.hpp"

namespace kv::worksheet {

namespace {

namespace rq = engine::request;

std::string money(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string fraction = std::to_string(mag % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  return (negative ? "-" : "") + std::to_string(mag / 100) + "." + fraction;
}

}  // namespace

std::string scheduleCsv(const Worksheet& sheet) {
  const ConstBytes r(sheet.request);
  const bool extras = sheet.extraOutcome.any();
  const std::optional<loan::CalendarDate> first = loan::calendarDate(loanDatesOf(sheet).firstPaymentDate);
  const loan::PaymentInterval interval = readChar(r, rq::loanType) == 'B' ? loan::PaymentInterval::Biweekly
                                                                          : loan::PaymentInterval::Monthly;
  // the extra and date columns come last, so a reader of the plain columns finds them where they always are
  std::string out = "period,principal,interest,insurance,payment,balance";
  if (extras) out += ",extra";
  if (first) out += ",date";
  out += '\n';
  const int final = loan::finalPeriod(r);
  for (int n = 1; n <= final; ++n) {
    const auto row = static_cast<std::size_t>(n);
    namespace s = rq::schedule_row;
    out += std::to_string(n);
    for (std::int64_t cents :
         {read(r, rq::schedule.at(row, s::principal)).units(), read(r, rq::schedule.at(row, s::interest)).units(),
          read(r, rq::schedule.at(row, s::insurance)).units(), read(r, rq::schedule.at(row, s::payment)).units(),
          read(r, rq::schedule.at(row, s::balance)).units()}) {
      out += ',' + money(cents);
    }
    if (extras) out += ',' + money(sheet.extraOutcome.extraIn(n));
    if (first) out += ',' + loan::isoDate(loan::dueDate(*first, n, interval));
    out += '\n';
  }
  return out;
}

}  // namespace kv::worksheet
