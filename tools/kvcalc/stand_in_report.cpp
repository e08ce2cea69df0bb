// STAND-IN, to be deleted when the printed report lands on main: reportBytes is written by the report
// helper. It returns no bytes; nothing tests it.
#include "report.hpp"

namespace kv::worksheet {

std::string reportBytes(const Worksheet&, const Settings&, const std::string&, const std::string&) { return {}; }

}  // namespace kv::worksheet
