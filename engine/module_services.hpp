#pragma once

#include "service_calls.hpp"

#include "loader/module_loader.hpp"

#include <optional>

namespace kv::engine {

/// Where the engine's console line goes: a C function of the caller's, with the caller's context.
using ConsoleFunction = void (*)(const char* line, void* context);

/// Reaches the services as modules loaded by name from beside the engine's own file, on first use;
/// they are closed when this object ends with the call. The console line goes to `console`.
class ModuleServices final : public ServiceCalls {
 public:
  ModuleServices(const void* engineAddress, ConsoleFunction consoleFunction, void* context)
      : engineAddress_(engineAddress), console_(consoleFunction), consoleContext_(context) {}
  bool call(Service service, std::span<unsigned char> record) override;
  void console(std::string_view line) override;

 private:
  const void* engineAddress_;
  ConsoleFunction console_;
  void* consoleContext_;
  std::optional<loader::Module> factors_;
  std::optional<loader::Module> dates_;
};

}  // namespace kv::engine
