#pragma once

#include "service_calls.hpp"

#include "loader/module_loader.hpp"

#include <optional>

namespace kv::engine {

/// Reaches the services as modules loaded by name from beside the engine's own file, on first use;
/// they are closed when this object ends with the call.
class ModuleServices final : public ServiceCalls {
 public:
  explicit ModuleServices(const void* engineAddress) : engineAddress_(engineAddress) {}
  bool call(Service service, std::span<unsigned char> record) override;

 private:
  const void* engineAddress_;
  std::optional<loader::Module> factors_;
  std::optional<loader::Module> dates_;
};

}  // namespace kv::engine
