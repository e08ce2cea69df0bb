/*
 * Loads the engine module KORVALD1 at the start and the date module KORVALD3 only when a date is
 * first asked about. Both date questions go through callDates, which fills a record, calls the
 * module and reads the answer from the same bytes.
 */
#include "engine_modules.hpp"

#include "services/date_request.hpp"

#include <array>

namespace kv::kvcalc {

namespace dq = services::date_request;

std::optional<EngineModules> EngineModules::load(std::string& error) {
  loader::Module engine = loader::Module::load("KORVALD1", loader::programModuleDirs());
  if (!engine) {
    error = engine.error();
    return std::nullopt;
  }
  return EngineModules(std::move(engine));
}

DayCount EngineModules::callDates(const std::string& first, const std::string& second) {
  // A failed load leaves dates_ set as well, so it is tried only once and later calls return an
  // invalid DayCount.
  if (!dates_) {
    dates_ = loader::Module::load("KORVALD3", loader::programModuleDirs());
    if (!*dates_) datesError_ = dates_->error();
  }
  if (!*dates_) return {};
  std::array<unsigned char, dq::kSize> record{};
  const Bytes r(record);
  writeText(r, TextField{dq::firstDate.info}, first);
  writeText(r, TextField{dq::secondDate.info}, second);
  writeText(r, TextField{dq::dayCount.info}, "00000");
  writeChar(r, dq::status, ' ');
  dates_->call(record.data());
  if (readChar(ConstBytes(r), dq::status) == dq::kInvalidDate) return {};
  return DayCount{true, read(ConstBytes(r), dq::dayCount).units()};
}

bool EngineModules::isValidDate(const std::string& mmddyy) {
  // with no second date and no count the service only validates the first date
  return callDates(mmddyy, "000000").valid;
}

DayCount EngineModules::daysBetween(const std::string& from, const std::string& to) { return callDates(from, to); }

}  // namespace kv::kvcalc
