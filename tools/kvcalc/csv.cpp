/*
 * Splits a line in one forward pass without trimming blanks, and quotes single fields for output.
 * A quote inside an unquoted field, or text after a closing quote, refuses the whole line.
 */
#include "csv.hpp"

namespace kv::kvcalc {

std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != separator) return std::nullopt;
    } else {
      while (i < line.size() && line[i] != separator) {
        if (line[i] == '"') return std::nullopt;
        field += line[i++];
      }
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) break;
    // Stepping over a separator promises another field: "a," gives "a" and an empty one, and an
    // empty line gives one empty field.
    ++i;  // the separator
  }
  return fields;
}

std::string csvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace kv::kvcalc
