#pragma once
/// KORVALD1 loaded by name for one computation and released after it, so the engine keeps nothing from one
/// loan to the next.

#include <stdexcept>
#include <string>

namespace kv::loan {

/// The engine module could not be loaded; the message names the module.
class ModuleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// KORVALD1 loaded by name from the program's module directories, called once with the request, and
/// released; throws ModuleLoadError.
void callEngineModule(unsigned char* request);

/// The same call with the engine's console line kept instead of written to standard error: a line not yet in
/// `console` is added to it (two blanks apart), so a line the engine repeats is kept once.
void callEngineModule(unsigned char* request, std::string& console);

}  // namespace kv::loan
