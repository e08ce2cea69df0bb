#pragma once
/// What a borrower or loan officer should be told about a computed loan, in plain words: the worksheet's message
/// line, kvcalc's warnings, the JSON and the PDF's summary all show these.

#include "decimal/codec.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kv::loan {

/// The warnings of a computed request, most important first; `console` is the engine's console line of the
/// computation (its growing-equity line is told in these words instead).
std::vector<std::string> loanWarnings(ConstBytes request, std::string_view console);

}  // namespace kv::loan
