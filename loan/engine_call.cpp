#include "loan/engine_call.hpp"

#include "korvald1.h"
#include "loader/module_loader.hpp"

namespace kv::loan {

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
  withConsole(
      request,
      [](const char* line, void* kept) {
        std::string& c = *static_cast<std::string*>(kept);
        if (c.find(line) != std::string::npos) return;
        c += (c.empty() ? "" : "  ") + std::string(line);
      },
      &console);
  // released here, so the next computation starts from a freshly loaded engine
}

}  // namespace kv::loan
