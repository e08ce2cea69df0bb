#include "loan/engine_call.hpp"

#include "korvald1.h"
#include "loader/module_loader.hpp"

namespace kv::loan {

namespace {

// A line the engine repeats is kept once, two blanks after the lines before it.
void keepConsoleLine(const char* line, void* kept) {
  std::string& c = *static_cast<std::string*>(kept);
  if (c.find(line) != std::string::npos) return;
  c += (c.empty() ? "" : "  ") + std::string(line);
}

}  // namespace

void callEngineModule(unsigned char* request) {
  std::string console;
  callEngineModule(request, console);
}

void callEngineModule(unsigned char* request, std::string& console) {
  const loader::Module module = loader::Module::load("KORVALD1", loader::programModuleDirs());
  if (!module) throw ModuleLoadError(module.error());
  using WithConsole = void (*)(unsigned char*, KORVALD1_CONSOLE, void*);
  const auto withConsole = reinterpret_cast<WithConsole>(module.symbol("KORVALD1_WITH_CONSOLE"));
  if (withConsole == nullptr) {
    module.call(request);  // an engine without the console entry still computes
    return;
  }
  withConsole(request, keepConsoleLine, &console);
  // released here, so the next computation starts from a freshly loaded engine
}

void callEngineModuleWithExtras(unsigned char* request, const std::vector<korvald1_extra>& extras, long long* rowExtras,
                                std::string& console) {
  const loader::Module module = loader::Module::load("KORVALD1", loader::programModuleDirs());
  if (!module) throw ModuleLoadError(module.error());
  using WithExtras = int (*)(unsigned char*, const korvald1_extra*, int, long long*, KORVALD1_CONSOLE, void*);
  const auto withExtras = reinterpret_cast<WithExtras>(module.symbol("KORVALD1_WITH_EXTRAS"));
  if (withExtras == nullptr) throw ModuleLoadError("KORVALD1 does not take extra payments (no KORVALD1_WITH_EXTRAS)");
  withExtras(request, extras.data(), static_cast<int>(extras.size()), rowExtras, keepConsoleLine, &console);
}

}  // namespace kv::loan
