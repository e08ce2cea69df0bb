#include "module_services.hpp"

#include "loader/module_loader.hpp"

#include <atomic>
#include <mutex>
#include <string>

namespace kv::engine {

namespace {

// The one piece of state the engine keeps across calls: its connection to a service, never a figure.
struct LoadedService {
  std::mutex loading;
  loader::Module module;  // written once, under `loading`, before `ready` is set
  std::atomic<bool> ready{false};
};

LoadedService& loadedService(Service service) {
  static LoadedService services[2];
  return services[service == Service::Factors ? 0 : 1];
}

}  // namespace

void ModuleServices::console(std::string_view line) {
  if (console_ == nullptr) return;
  const std::string text(line);
  console_(text.c_str(), consoleContext_);
}

bool ModuleServices::call(Service service, std::span<unsigned char> record) {
  LoadedService& loaded = loadedService(service);
  if (!loaded.ready.load(std::memory_order_acquire)) {
    const std::lock_guard lock(loaded.loading);
    if (!loaded.ready.load(std::memory_order_relaxed)) {
      // kept mapped even when this engine is unloaded, so the next engine loaded finds it in memory
      loader::Module module = loader::Module::load(service == Service::Factors ? "KORVALD2" : "KORVALD3",
                                                   {loader::directoryOf(engineAddress_)},
                                                   loader::Residency::KeptForProcess);
      if (!module) return false;
      loaded.module = std::move(module);
      loaded.ready.store(true, std::memory_order_release);
    }
  }
  loaded.module.call(record.data());
  return true;
}

}  // namespace kv::engine
