// Any record and any extras through the engine's C entries, as another program calls them: a call the entry
// refuses (a null record or extras, a negative count, an extra out of its ranges) returns -1 and changes
// nothing, and one it takes always returns with results a caller can read and extras within the amounts sent.
// The console line reaches the callback as one line of text.
//
// Input: byte 0 holds flags (null record, null extras, null row extras, no console), byte 1 the count as a
// signed byte, then 20 bytes for each extra given (amount, first, last, every, little-endian), then the
// request record in the engine target's order.

#include "engine_record_input.hpp"
#include "korvald1.h"
#include "request_layout.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace rq = kv::engine::request;

void check(bool ok) {
  if (!ok) std::abort();
}

template <class T>
T take(const std::uint8_t* at) {
  T v{};
  std::memcpy(&v, at, sizeof v);
  return v;
}

void console(const char* line, void* context) {
  check(line != nullptr);
  const std::size_t n = std::strlen(line);
  check(n < 1000 && std::memchr(line, '\n', n) == nullptr);
  ++*static_cast<int*>(context);
}

bool validExtra(const korvald1_extra& e) {
  return e.amount_cents > 0 && e.amount_cents <= 999999999 && e.first_period >= 1 && e.every >= 0 &&
         (e.last_period == 0 || e.last_period >= e.first_period);
}

void checkResults(const std::vector<unsigned char>& record) {
  const kv::ConstBytes r(record);
  check(isValid(r, rq::payment) && isValid(r, rq::annualPercentageRate) && isValid(r, rq::highestBalance) &&
        isValid(r, rq::totalInsurance) && isValid(r, rq::totalPaid) && isValid(r, rq::streamCount));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  const int count = static_cast<std::int8_t>(data[1]);
  constexpr std::size_t kExtraBytes = 20;
  std::size_t at = 2;
  std::vector<korvald1_extra> extras(static_cast<std::size_t>(count > 0 ? count : 0));
  for (korvald1_extra& e : extras) {
    if (at + kExtraBytes > size) break;  // the rest stay zero: amounts of zero, refused
    e.amount_cents = take<long long>(data + at);
    e.first_period = take<int>(data + at + 8);
    e.last_period = take<int>(data + at + 12);
    e.every = take<int>(data + at + 16);
    at += kExtraBytes;
  }
  std::vector<unsigned char> record = kv::fuzz::recordFromInput(data + at, size - at);
  const std::vector<unsigned char> sentRecord = record;
  std::vector<long long> rows(KORVALD1_MAX_PERIODS, -7);

  const bool nullRecord = (flags & 1) != 0, nullExtras = (flags & 2) != 0, nullRows = (flags & 4) != 0;
  const bool noConsole = (flags & 8) != 0;
  int lines = 0;
  bool refused = nullRecord || count < 0 || (count > 0 && nullExtras);
  if (!refused && !nullExtras) {
    for (const korvald1_extra& e : extras) refused = refused || !validExtra(e);
  }
  const int rc = KORVALD1_WITH_EXTRAS(nullRecord ? nullptr : record.data(), nullExtras ? nullptr : extras.data(), count,
                                      nullRows ? nullptr : rows.data(), noConsole ? nullptr : console, &lines);
  check(rc == (refused ? -1 : 0));
  if (refused) {
    check(record == sentRecord);
    for (const long long v : rows) check(v == -7);
  } else {
    checkResults(record);
    long long sent = 0;  // an extra is cut to the balance: a period never gets more than all of them together
    for (const korvald1_extra& e : extras) sent += e.amount_cents;
    for (const long long v : rows) check(nullRows ? v == -7 : (v >= 0 && v <= sent));
  }
  check(!noConsole || lines == 0);

  // the plain entries never refuse a record, and take a null one as nothing to do
  KORVALD1(nullptr);
  KORVALD1_WITH_CONSOLE(nullptr, console, &lines);
  std::vector<unsigned char> plain = sentRecord;
  KORVALD1_WITH_CONSOLE(plain.data(), noConsole ? nullptr : console, &lines);
  checkResults(plain);
  return 0;
}
