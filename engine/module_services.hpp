#pragma once

#include "service_calls.hpp"

namespace kv::engine {

/// Where the engine's console line goes: a C function of the caller's, with the caller's context.
using ConsoleFunction = void (*)(const char* line, void* context);

/// Reaches the services as modules loaded by name from beside the engine's own file, and from nowhere else.
/// A service found once stays loaded for the life of the process: loading it costs far more than the
/// computation that needs it, and the factor service keeps its checked factor file while it is loaded.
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
};

}  // namespace kv::engine
