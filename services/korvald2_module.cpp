#include "services/factor_file.hpp"
#include "services/gpm_service.hpp"
#include "services/korvald_services.h"
#include "services/module_location.hpp"

#include <algorithm>
#include <array>
#include <optional>

static_assert(KORVALD2_REQUEST_SIZE == kv::services::gpm_request::kSize);

extern "C" [[gnu::visibility("default")]] void KORVALD2(unsigned char* request) {
  if (request == nullptr) return;
  namespace s = kv::services;
  try {
    // The module stays loaded for the engine's whole process, so the factor file is read and checked once
    // and kept while the file found is the same one. It is looked up once per engine computation: the
    // later years of the loan this thread was last served for use the file found for its first year.
    // A later year asks for the same key, so the record its first year found is kept with it and served again.
    static s::FactorFileCache factorFile(s::factorFileDirectories(s::codeDirectory()));
    thread_local std::array<unsigned char, s::gpm_request::kSize> previous{};
    thread_local std::array<unsigned char, s::factor_record::kSize> keptRecord{};
    thread_local std::optional<s::FileStatus> keptStatus;  // none until a year has been looked up
    const std::span<unsigned char, s::gpm_request::kSize> record(request, s::gpm_request::kSize);
    const bool laterYear = s::asksLaterYearOf(record, previous);
    s::serveGpmRequest(record, [laterYear](kv::ConstBytes key, kv::Bytes found) {
      if (!laterYear || !keptStatus || found.size() != keptRecord.size()) {
        keptStatus.reset();
        const s::FileStatus status = laterYear ? factorFile.readFound(key, found) : factorFile.read(key, found);
        if (found.size() == keptRecord.size()) {
          std::copy(found.begin(), found.end(), keptRecord.begin());
          keptStatus = status;
        }
        return status;
      }
      std::copy(keptRecord.begin(), keptRecord.end(), found.begin());
      return *keptStatus;
    });
    std::copy(record.begin(), record.end(), previous.begin());
  } catch (...) {
    // nothing may cross the C boundary; the result was cleared before any work that can throw
  }
}
