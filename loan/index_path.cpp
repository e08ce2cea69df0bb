/*
 * Turns an index path given by calendar date into one keyed by payment number, by walking the
 * loan's monthly due dates. A path without dates passes through untouched; otherwise the values
 * are taken in order into a copy of the caps. The first rule broken ends the work with a refusal,
 * so a half-converted path is never handed back.
 */
#include "loan/index_path.hpp"

#include <algorithm>

namespace kv::loan {

bool hasDatedIndex(const CappedRates& caps) {
  return std::any_of(caps.indexPath.begin(), caps.indexPath.end(), [](const IndexValue& v) { return v.date; });
}

std::variant<CappedRates, TermRefusal> indexPathByPeriod(const CappedRates& caps, const LoanDates& dates,
                                                         int termMonths) {
  if (!hasDatedIndex(caps)) return caps;
  const bool allDated =
      std::all_of(caps.indexPath.begin(), caps.indexPath.end(), [](const IndexValue& v) { return v.date; });
  if (!allDated) return TermRefusal{"index-path", "mixes periods and dates: give every value by one or the other"};
  const std::optional<CalendarDate> first = calendarDate(dates.firstPaymentDate);
  if (!first) return TermRefusal{"index-path", "is given by date: the loan needs a first payment date"};
  CappedRates out = caps;
  out.indexPath.clear();
  std::optional<CalendarDate> previous;
  for (const IndexValue& v : caps.indexPath) {
    if (previous && *v.date <= *previous) {
      return TermRefusal{"index-path", "the date " + shortDate(*v.date) + " does not follow " + shortDate(*previous) +
                                           ": dates must increase"};
    }
    previous = v.date;
    // Counts up to the first due date not before the value's date: with a first payment on
    // 03/01/25, a value dated 04/15/25 passes periods 1 and 2 and lands on 3, due 05/01/25.
    int period = 1;
    while (period <= termMonths && dueDate(*first, period, PaymentInterval::Monthly) < *v.date) ++period;
    if (period > termMonths) {
      return TermRefusal{"index-path", "the date " + shortDate(*v.date) + " is past the last payment, due " +
                                           shortDate(dueDate(*first, termMonths, PaymentInterval::Monthly))};
    }
    // a later value for the same due date replaces the one before it
    if (!out.indexPath.empty() && out.indexPath.back().date && out.indexPath.back().period == period) {
      out.indexPath.pop_back();
    }
    // The date stays beside the period, so hasDatedIndex still holds for the result.
    out.indexPath.push_back(IndexValue{period, v.index, v.date});
  }
  return out;
}

}  // namespace kv::loan
