#include "services/date_service.hpp"

#include "services/calendar.hpp"

namespace kv::services {

namespace {

using namespace date_request;

std::optional<CalendarDate> dateIn(ConstBytes record, const NumberField<Date>& field) {
  if (!isValid(record, field)) return std::nullopt;
  return dateFromDigits(read(record, field).units());
}

}  // namespace

void serveDateRequest(std::span<unsigned char, kSize> request) {
  const Bytes record{request};
  writeChar(record, status, kDone);

  const auto first = dateIn(record, firstDate);
  if (!first) {
    writeChar(record, status, kInvalidDate);
    return;
  }
  if (!isValid(record, secondDate)) write(record, secondDate, Date{});
  if (!isValid(record, dayCount)) write(record, dayCount, DayCount{});

  const bool noSecondDate = read(record, secondDate).isZero();
  const DayCount count = read(record, dayCount);
  if (noSecondDate && count.isZero()) {
    // nothing asked for: only a 29 February that the year does not have is worth reporting
    if (first->month == 2 && first->day == 29 && !isLeapYear(first->yearsAfter1900)) {
      writeChar(record, status, kInvalidDate);
    }
    return;
  }

  if (noSecondDate) {
    const auto sum = dateOfDayNumber(dayNumber(*first) + count.units());
    // six digits cannot tell a year outside the window, so such a sum is refused
    if (!sum) {
      writeChar(record, status, kInvalidDate);
      return;
    }
    write(record, secondDate, Date::fromUnits(digitsFromDate(*sum)));
    return;
  }

  const auto second = dateIn(record, secondDate);
  if (!second) {
    writeChar(record, status, kInvalidDate);
    return;
  }
  DayCount difference;
  assign(difference, whole(dayNumber(*second) - dayNumber(*first)));
  write(record, dayCount, difference);
}

}  // namespace kv::services
