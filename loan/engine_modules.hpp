#pragma once
/// The engine and its date service loaded by name, kept by one thread for the loans it computes (kvcalc's batch,
/// the API).

#include "korvald1.h"
#include "loader/module_loader.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// Days from one MMDDYY date to another, as the date service counts them.
struct DayCount {
  bool valid = false;  ///< false when the service finds either date invalid
  std::int64_t days = 0;
};

class EngineModules {
 public:
  /// KORVALD1 from the first of `dirs` that holds it (KORVALD_MODULE_PATH, else beside the tool), its date
  /// service from the same directories; nothing and `error` set when it cannot be loaded.
  static std::optional<EngineModules> load(std::string& error,
                                           std::vector<std::filesystem::path> dirs = loader::programModuleDirs());

  /// One engine call on a whole 16,473-byte request; the engine's console line is kept for takeConsole.
  void callEngine(unsigned char* request);

  /// The call through KORVALD1_WITH_EXTRAS: each period's extra into `rowExtras` (cents, 700 of them).
  /// False, with nothing computed, when the engine has no such entry or refuses the extras.
  bool callEngine(unsigned char* request, const std::vector<korvald1_extra>& extras, long long* rowExtras);

  /// The engine's console lines since the last take, each once, in the order they came.
  std::vector<std::string> takeConsole();
  /// The console lines kept since the last takeConsole().
  const std::vector<std::string>& console() const { return console_; }

  /// Whether KORVALD3 takes `mmddyy` as a date.
  bool isValidDate(const std::string& mmddyy);

  /// The difference operation of KORVALD3 (loaded on first use); invalid when it cannot be loaded.
  DayCount daysBetween(const std::string& from, const std::string& to);

  /// The directory KORVALD1 was loaded from, where the engine finds its services.
  std::filesystem::path moduleDirectory() const { return engine_.path().parent_path(); }

  /// The error of loading KORVALD3, when it could not be loaded.
  const std::string& dateServiceError() const { return datesError_; }

 private:
  EngineModules(loader::Module engine, std::vector<std::filesystem::path> dirs);
  DayCount callDates(const std::string& first, const std::string& second);

  loader::Module engine_;
  std::vector<std::filesystem::path> dirs_;
  void (*withConsole_)(unsigned char*, void (*)(const char*, void*), void*) = nullptr;
  int (*withExtras_)(unsigned char*, const korvald1_extra*, int, long long*, KORVALD1_CONSOLE, void*) = nullptr;
  std::vector<std::string> console_;
  std::optional<loader::Module> dates_;
  std::string datesError_;
};

}  // namespace kv::loan
