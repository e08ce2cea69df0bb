#include "module_services.hpp"

namespace kv::engine {

bool ModuleServices::call(Service service, std::span<unsigned char> record) {
  std::optional<loader::Module>& slot = service == Service::Factors ? factors_ : dates_;
  if (!slot) slot = loader::Module::load(service == Service::Factors ? "KORVALD2" : "KORVALD3",
                                         loader::modulesBeside(engineAddress_));
  if (!*slot) return false;
  slot->call(record.data());
  return true;
}

}  // namespace kv::engine
