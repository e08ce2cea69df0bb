#include "services/factor_record.hpp"
#include "services/gpm_service.hpp"
#include "services/korvald_services.h"
#include "services/module_location.hpp"

#include <array>

static_assert(KORVALD2_REQUEST_SIZE == kv::services::gpm_request::kSize);

extern "C" [[gnu::visibility("default")]] void KORVALD2(unsigned char* request) {
  if (request == nullptr) return;
  namespace s = kv::services;
  try {
    s::serveGpmRequest(std::span<unsigned char, s::gpm_request::kSize>(request, s::gpm_request::kSize), [] {
      const std::array<std::filesystem::path, 2> directories{std::filesystem::path("."), s::codeDirectory()};
      return s::findDataFile(s::factor_record::kFileName, directories);
    });
  } catch (...) {
    // nothing may cross the C boundary; the result was cleared before any work that can throw
  }
}
