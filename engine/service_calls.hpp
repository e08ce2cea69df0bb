#pragma once
/// The engine's way out to the factor and date services and to its console, so that the engine never knows how
/// they are reached.

#include <span>
#include <string_view>

namespace kv::engine {

enum class Service { Factors, Dates };  // KORVALD2, KORVALD3

class ServiceCalls {
 public:
  virtual ~ServiceCalls() = default;
  /// Calls the service with its record in place; false when the service could not be reached.
  virtual bool call(Service service, std::span<unsigned char> record) = 0;
  /// The engine's one console line, without its line end; whoever called the engine decides where it goes.
  virtual void console(std::string_view /*line*/) {}
};

/// Reaches no service: every look-up leaves its record as it was.
class NoServices final : public ServiceCalls {
 public:
  bool call(Service, std::span<unsigned char>) override { return false; }
};

}  // namespace kv::engine
