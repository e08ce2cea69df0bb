#pragma once
/// The engine's console line for a figure that has more digits than its field holds: the engine writes it, and the
/// programs that call the engine read it to tell the user which figure could not be given.

#include "korvald1.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv::engine {

/// "KORVALD1 ... PAYMENT 10049500.00 DOES NOT FIT ITS FIELD": the figure's name and its value in cents.
inline std::string figureLine(std::string_view figure, std::int64_t cents) {
  const std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string fraction = std::to_string(magnitude % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  return std::string(KORVALD1_FIELD_LINE_START) + std::string(figure) + ' ' + (cents < 0 ? "-" : "") +
         std::to_string(magnitude / 100) + '.' + fraction + KORVALD1_FIELD_LINE_END;
}

/// The figure a console line names, as the engine wrote it.
struct FigurePastItsField {
  std::string name;   // "PAYMENT"
  std::string value;  // "10049500.00"
};

/// The figure named by such a line anywhere in `console` (the lines may be joined), or none.
inline std::optional<FigurePastItsField> figurePastItsField(std::string_view console) {
  const std::string_view start = KORVALD1_FIELD_LINE_START, end = KORVALD1_FIELD_LINE_END;
  for (std::size_t at = console.find(start); at != std::string_view::npos; at = console.find(start, at + 1)) {
    const std::string_view rest = console.substr(at + start.size());
    const std::size_t stop = rest.find(end);
    if (stop == std::string_view::npos || stop == 0) continue;
    const std::size_t space = rest.rfind(' ', stop - 1);
    if (space == std::string_view::npos || space == 0) continue;
    return FigurePastItsField{std::string(rest.substr(0, space)),
                              std::string(rest.substr(space + 1, stop - space - 1))};
  }
  return std::nullopt;
}

}  // namespace kv::engine
