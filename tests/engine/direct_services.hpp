/*
 * Hands each record to the factor or date routine as a view of the caller's own bytes; every
 * service other than Factors is taken as a date request.
 */
#pragma once
// The services called in process, with the factor file the build generated.

#include "service_calls.hpp"
#include "services/date_service.hpp"
#include "services/gpm_service.hpp"

#include <filesystem>

namespace kv::engine::testing {

class DirectServices final : public ServiceCalls {
 public:
  bool call(Service service, std::span<unsigned char> record) override {
    if (service == Service::Factors) {
      // The fixed-size span below requires exactly this length, so another size is refused first.
      if (record.size() != services::gpm_request::kSize) return false;
      services::serveGpmRequest(std::span<unsigned char, services::gpm_request::kSize>(record.data(), record.size()),
                                [] { return std::filesystem::path(KV_BIN_DIR) / "KORVALD.002"; });
    } else {
      if (record.size() != services::date_request::kSize) return false;
      services::serveDateRequest(std::span<unsigned char, services::date_request::kSize>(record.data(), record.size()));
    }
    ++calls;
    return true;
  }
  // Refused records return before the increment and are not counted.
  int calls = 0;
};

}  // namespace kv::engine::testing
