#pragma once
/// The engine's way out to the factor and date services, so that the engine never knows how they are reached.

#include <span>

namespace kv::engine {

enum class Service { Factors, Dates };  // KORVALD2, KORVALD3

class ServiceCalls {
 public:
  virtual ~ServiceCalls() = default;
  /// Calls the service with its record in place; false when the service could not be reached.
  virtual bool call(Service service, std::span<unsigned char> record) = 0;
};

/// Reaches no service: every look-up leaves its record as it was.
class NoServices final : public ServiceCalls {
 public:
  bool call(Service, std::span<unsigned char>) override { return false; }
};

}  // namespace kv::engine
