#include "module_services.hpp"

#include <string>

namespace kv::engine {

void ModuleServices::console(std::string_view line) {
  if (console_ == nullptr) return;
  const std::string text(line);
  console_(text.c_str(), consoleContext_);
}

bool ModuleServices::call(Service service, std::span<unsigned char> record) {
  std::optional<loader::Module>& slot = service == Service::Factors ? factors_ : dates_;
  if (!slot) slot = loader::Module::load(service == Service::Factors ? "KORVALD2" : "KORVALD3",
                                         loader::modulesBeside(engineAddress_));
  if (!*slot) return false;
  slot->call(record.data());
  return true;
}

}  // namespace kv::engine
