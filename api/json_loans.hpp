#pragma once
/// What the library's calls share: the JSON read with its rules, a loan object as kvcalc's option values, the
/// error objects, and the engine each thread keeps.

#include "loan/engine_modules.hpp"
#include "loan/input_error.hpp"
#include "loan/term_table.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace kv::api {

using Json = nlohmann::ordered_json;

/// {"error":{"kind":..,"option":..,"message":..}}
Json errorJson(std::string_view kind, const std::optional<std::string>& option, const std::string& message);

/// The text as JSON (a name given twice is refused as a loan's option would be), or the error object.
std::optional<Json> parsedJson(std::string_view text, Json& error);

/// A loan object as the term table's values, or the error object korvald_compute gives for it.
std::optional<loan::TermValues> loanValuesOf(const Json& loan, Json& error);

/// The engine the calling thread keeps, loaded on its first use; nothing and the error object when it cannot be.
loan::EngineModules* threadEngine(Json& error);

/// The text the calls return: invalid UTF-8 replaced.
std::string jsonText(const Json& j);

}  // namespace kv::api
