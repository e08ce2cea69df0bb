#pragma once
/// An index path given by date, brought to the periods the rate path is read by: a value dated D is in force from
/// the first payment due on or after D, so the rate set at a change follows the latest value published by its due
/// date.

#include "loan/capped_rates.hpp"
#include "loan/loan_dates.hpp"
#include "loan/terms.hpp"

#include <variant>

namespace kv::loan {

/// True when some value of the path is given by date.
bool hasDatedIndex(const CappedRates& caps);

/// The path with every dated value given its period by the monthly due dates from the first payment date. Of
/// values dated within one payment interval the latest holds (the earlier are in force at no due date). Refused
/// on "index-path" when periods and dates are mixed, when the loan has no first payment date, when dates do not
/// increase, or when a date is past the last payment. A path without dates comes back as it is.
std::variant<CappedRates, TermRefusal> indexPathByPeriod(const CappedRates& caps, const LoanDates& dates,
                                                         int termMonths);

}  // namespace kv::loan
