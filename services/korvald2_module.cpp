#include "services/factor_file.hpp"
#include "services/gpm_service.hpp"
#include "services/korvald_services.h"
#include "services/module_location.hpp"

static_assert(KORVALD2_REQUEST_SIZE == kv::services::gpm_request::kSize);

extern "C" [[gnu::visibility("default")]] void KORVALD2(unsigned char* request) {
  if (request == nullptr) return;
  namespace s = kv::services;
  try {
    // The module stays loaded for the engine's whole process, so the factor file is read and checked once
    // and kept while the file found is the same one; a graduated loan looks it up a dozen times.
    static s::FactorFileCache factorFile;
    static const std::array directories = s::factorFileDirectories(s::codeDirectory());
    s::serveGpmRequest(std::span<unsigned char, s::gpm_request::kSize>(request, s::gpm_request::kSize),
                       [](kv::ConstBytes key, kv::Bytes record) { return factorFile.read(directories, key, record); });
  } catch (...) {
    // nothing may cross the C boundary; the result was cleared before any work that can throw
  }
}
