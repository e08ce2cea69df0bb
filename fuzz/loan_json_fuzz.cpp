// Any text as a loan, or an array of loans: the answer is always JSON, the loan's figures or an error object, and
// nothing is thrown.

#include "loan_json.hpp"
#include "resident_modules.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  keepModulesLoaded(KV_BIN_DIR);
  return 0;
}

namespace {

bool isAnswer(const nlohmann::json& j) {
  if (!j.is_object()) return false;
  if (!j.contains("error")) return j.contains("payment") || j.contains("results");
  const nlohmann::json& e = j["error"];
  return e.is_object() && e.value("message", std::string()).size() > 0 &&
         (e["kind"] == "loan" || e["kind"] == "engine") && (e["option"].is_null() || e["option"].is_string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto full = nlohmann::json::parse(kv::api::computeLoanJson(text), nullptr, false);
  if (!isAnswer(full)) std::abort();
  const auto summary = nlohmann::json::parse(kv::api::summaryJson(text), nullptr, false);
  // an array the reader takes whole is answered loan for loan, however its loans are split from it
  // (the reference parser takes a NUL byte as the end of its input; ours refuses the text as not JSON)
  const auto whole = nlohmann::json::parse(text, nullptr, false);
  if (text.find('\0') == std::string_view::npos && whole.is_array() &&
      (!summary.is_array() || summary.size() != whole.size()))
    std::abort();
  if (summary.is_array()) {
    for (const auto& one : summary)
      if (!isAnswer(one)) std::abort();
  } else if (!isAnswer(summary)) {
    std::abort();
  }
  return 0;
}
