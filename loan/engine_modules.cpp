/*
 * Keeps the engine loaded between loans and loads its date service at the first date question.
 * Console lines from the engine calls gather in console_ until takeConsole empties it. Both date
 * questions go through callDates, which fills a fresh record, calls the service and reads the
 * answer from the same record. The object holds changing state without locks, so each thread needs
 * its own.
 */
#include "loan/engine_modules.hpp"

#include "services/date_request.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kv::loan {

namespace dq = services::date_request;

namespace {

// Each console line once, in the order they came.
void keepLine(const char* line, void* kept) {
  // The pointer is the console_ vector that both callEngine forms pass along; the text is copied
  // into it.
  auto& lines = *static_cast<std::vector<std::string>*>(kept);
  if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.emplace_back(line);
}

}  // namespace

std::optional<EngineModules> EngineModules::load(std::string& error, std::vector<std::filesystem::path> dirs) {
  loader::Module engine = loader::Module::load("KORVALD1", dirs);
  if (!engine) {
    error = engine.error();
    return std::nullopt;
  }
  // The directories are kept so the date service is later looked for in the same places.
  return EngineModules(std::move(engine), std::move(dirs));
}

EngineModules::EngineModules(loader::Module engine, std::vector<std::filesystem::path> dirs)
    : engine_(std::move(engine)), dirs_(std::move(dirs)) {
  // The entries are looked up in the member, as the parameter has already been moved from.
  withConsole_ = reinterpret_cast<decltype(withConsole_)>(engine_.symbol("KORVALD1_WITH_CONSOLE"));
  withExtras_ = reinterpret_cast<decltype(withExtras_)>(engine_.symbol("KORVALD1_WITH_EXTRAS"));
}

bool EngineModules::callEngine(unsigned char* request, const std::vector<korvald1_extra>& extras,
                               long long* rowExtras) {
  if (withExtras_ == nullptr) return false;
  // The entry reports success as 0, turned into true here.
  return withExtras_(request, extras.data(), static_cast<int>(extras.size()), rowExtras, keepLine, &console_) == 0;
}

void EngineModules::callEngine(unsigned char* request) {
  // an engine without the console entry still computes; its line then goes to standard error itself
  if (withConsole_ == nullptr) {
    engine_.call(request);
    return;
  }
  withConsole_(request, keepLine, &console_);
}

// Emptying the list also lets a line already taken be kept again for the next loan.
std::vector<std::string> EngineModules::takeConsole() { return std::exchange(console_, {}); }

DayCount EngineModules::callDates(const std::string& first, const std::string& second) {
  // A failed load is stored too, so it is tried once and its error stays readable in datesError_.
  if (!dates_) {
    dates_ = loader::Module::load("KORVALD3", dirs_);
    if (!*dates_) datesError_ = dates_->error();
  }
  if (!*dates_) return {};
  std::array<unsigned char, dq::kSize> record{};
  const Bytes r(record);
  writeText(r, TextField{dq::firstDate.info}, first);
  writeText(r, TextField{dq::secondDate.info}, second);
  writeText(r, TextField{dq::dayCount.info}, "00000");
  // The status is blanked before the call, and just the invalid-date mark is tested after it.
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

}  // namespace kv::loan
