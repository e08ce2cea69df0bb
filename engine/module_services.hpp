#pragma once

#include "service_calls.hpp"

namespace kv::engine {

/// Reaches the services as modules loaded by name from beside the engine's own file, and from nowhere else.
/// A service found once stays loaded for the life of the process: loading it costs far more than the
/// computation that needs it, and the factor service keeps its checked factor file while it is loaded.
class ModuleServices final : public ServiceCalls {
 public:
  explicit ModuleServices(const void* engineAddress) : engineAddress_(engineAddress) {}
  bool call(Service service, std::span<unsigned char> record) override;

 private:
  const void* engineAddress_;
};

}  // namespace kv::engine
