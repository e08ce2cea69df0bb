#include "json_scan.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>

namespace kv::api {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipSpace(std::string_view text, std::size_t i) {
  while (i < text.size() && isSpace(text[i])) ++i;
  return i;
}

// Past the string that opens at `i` (its quote), or kNone when it never closes.
std::size_t stringEnd(std::string_view text, std::size_t i) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == '"') return i + 1;
  }
  return kNone;
}

// Past the value that starts at `i`: a string, a container up to the bracket that closes it (strings passed
// over; which bracket closes which is the reader's to check), or a bare word up to what ends one.
std::size_t valueEnd(std::string_view text, std::size_t i) {
  if (i >= text.size()) return kNone;
  if (text[i] == '"') return stringEnd(text, i);
  if (text[i] == '[' || text[i] == '{') {
    std::size_t depth = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '"') {
        i = stringEnd(text, i);
        if (i == kNone) return kNone;
        continue;
      }
      if (c == '[' || c == '{') ++depth;
      if ((c == ']' || c == '}') && --depth == 0) return i + 1;
      ++i;
    }
    return kNone;
  }
  const std::size_t start = i;
  while (i < text.size() && !isSpace(text[i]) && text[i] != ',' && text[i] != ']' && text[i] != '}' && text[i] != '[' &&
         text[i] != '{' && text[i] != '"' && text[i] != ':') {
    ++i;
  }
  return i == start ? kNone : i;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of the \uXXXX escape at `i` (its backslash), or -1 when it is none.
int escapedUnit(std::string_view text, std::size_t i) {
  if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const int h = hexValue(text[k]);
    if (h < 0) return -1;
    unit = unit * 16 + h;
  }
  return unit;
}

// The length of the UTF-8 character at `i`, or 0 when the bytes there are none (a stray continuation byte, an
// overlong form, an encoded surrogate, beyond U+10FFFF, or cut short).
std::size_t utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  const unsigned lead = byte(i);
  const auto follows = [&](std::size_t k, unsigned low, unsigned high) { return byte(k) >= low && byte(k) <= high; };
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(i + 1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return follows(i + 1, low, high) && follows(i + 2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return follows(i + 1, low, high) && follows(i + 2, 0x80, 0xBF) && follows(i + 3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

std::string hexByte(unsigned char c) {
  char out[8];
  std::snprintf(out, sizeof out, "0x%02X", static_cast<unsigned>(c));
  return out;
}

// What is wrong with the characters of the string at `i`, or nothing; its end in `end` (kNone when it never
// closes: the reader says so).
std::optional<std::string> stringFault(std::string_view text, std::size_t i, std::size_t& end) {
  end = kNone;
  for (++i; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      end = i + 1;
      return std::nullopt;
    }
    if (c == '\\') {
      const int unit = escapedUnit(text, i);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        const int low = escapedUnit(text, i + 6);
        if (low < 0xDC00 || low > 0xDFFF) {
          return "holds \\u" + std::string(text.substr(i + 2, 4)) +
                 ", half of a surrogate pair without its other half: no character";
        }
        i += 12;
        continue;
      }
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return "holds \\u" + std::string(text.substr(i + 2, 4)) +
               ", half of a surrogate pair without its other half: no character";
      }
      i += unit >= 0 ? 6 : 2;  // another escape: the reader checks it
      continue;
    }
    const std::size_t length = utf8Length(text, i);
    if (length == 0) return "holds the byte " + hexByte(static_cast<unsigned char>(c)) + ", which is not UTF-8 text";
    i += length;
  }
  return std::nullopt;
}

// True for a JSON integer literal (no fraction, no exponent) that no 64-bit integer holds.
bool isLargeInteger(std::string_view token) {
  const bool negative = token.starts_with('-');
  const std::string_view digits = negative ? token.substr(1) : token;
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
  return digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit);
}

struct Level {
  bool object = false;
  std::size_t values = 0;
  bool expectingName = false;
};

// The reader's events, all passed over: only its verdict on the text is kept.
class Verdict : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool /*value*/) override { return true; }
  bool number_integer(number_integer_t /*value*/) override { return true; }
  bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
  bool string(string_t& /*value*/) override { return true; }
  bool binary(binary_t& /*value*/) override { return true; }
  bool start_object(std::size_t /*count*/) override { return true; }
  bool key(string_t& /*value*/) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t /*count*/) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t /*position*/, const std::string& /*last*/,
                   const nlohmann::detail::exception& e) override {
    reason = e.what();
    return false;
  }
  std::optional<std::string> reason;
};

}  // namespace

std::optional<std::size_t> forEachArrayElement(std::string_view text,
                                               const std::function<void(std::string_view)>& each) {
  std::size_t i = skipSpace(text, 0);
  if (i >= text.size() || text[i] != '[') return std::nullopt;
  i = skipSpace(text, i + 1);
  std::size_t count = 0;
  if (i < text.size() && text[i] == ']')
    return skipSpace(text, i + 1) == text.size() ? std::optional(count) : std::nullopt;
  while (true) {
    const std::size_t end = valueEnd(text, i);
    if (end == kNone) return std::nullopt;
    if (each) each(text.substr(i, end - i));
    ++count;
    i = skipSpace(text, end);
    if (i >= text.size()) return std::nullopt;
    if (text[i] == ']') return skipSpace(text, i + 1) == text.size() ? std::optional(count) : std::nullopt;
    if (text[i] != ',') return std::nullopt;
    i = skipSpace(text, i + 1);
  }
}

std::optional<TextFault> checkLoanText(std::string_view text, std::string& rewritten) {
  rewritten.clear();
  std::size_t copied = 0;  // of `text` into `rewritten`, once an integer is rewritten
  std::vector<Level> levels;
  std::string member;  // the loan object's name whose value is being read
  const auto option = [&]() -> std::optional<std::string> {
    if (levels.empty() || !levels.front().object || member.empty()) return std::nullopt;
    return "--" + member;
  };
  // a value (or a name) starts at the innermost level
  const auto counted = [&]() -> std::optional<TextFault> {
    if (levels.empty()) return std::nullopt;
    Level& level = levels.back();
    if (level.object && !level.expectingName) return std::nullopt;  // a name's value
    ++level.values;
    if (levels.size() == 1 && level.object && level.values > kMostNamesPerLoan) {
      return TextFault{std::nullopt, "the loan holds more than " + std::to_string(kMostNamesPerLoan) +
                                         " names, more than there are loan options"};
    }
    if (levels.size() > 1 && level.values > kMostValuesPerTerm) {
      return TextFault{option(), "holds more than " + std::to_string(kMostValuesPerTerm) +
                                     " values; a term takes at most " + std::to_string(kMostValuesPerTerm)};
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (c == '"') {
      const bool name = !levels.empty() && levels.back().object && levels.back().expectingName;
      if (auto fault = counted()) return fault;
      std::size_t end = kNone;
      if (auto fault = stringFault(text, i, end)) {
        if (name) return TextFault{std::nullopt, "a name in the loan " + *fault};
        return TextFault{levels.empty() ? std::nullopt : option(), levels.empty() ? "the loan " + *fault : *fault};
      }
      if (end == kNone) return std::nullopt;  // never closed: the reader's message
      if (name && levels.size() == 1) member.assign(text.substr(i + 1, end - i - 2));
      if (name) levels.back().expectingName = false;
      i = end;
      continue;
    }
    if (c == '{' || c == '[') {
      if (auto fault = counted()) return fault;
      levels.push_back(Level{c == '{', 0, c == '{'});
      ++i;
      continue;
    }
    if (c == '}' || c == ']') {
      if (levels.empty()) return std::nullopt;  // the reader's message
      levels.pop_back();
      if (levels.size() == 1) member.clear();
      ++i;
      continue;
    }
    if (c == ',') {
      if (!levels.empty() && levels.back().object) levels.back().expectingName = true;
      if (levels.size() == 1) member.clear();
      ++i;
      continue;
    }
    if (c == ':') {
      ++i;
      continue;
    }
    const std::size_t end = valueEnd(text, i);
    if (end == kNone) return std::nullopt;  // not JSON: the reader's message
    if (auto fault = counted()) return fault;
    const std::string_view token = text.substr(i, end - i);
    if (isLargeInteger(token)) {
      rewritten.append(text.substr(copied, i - copied));
      rewritten += "\"\\u0001";
      rewritten.append(token);
      rewritten += '"';
      copied = end;
    }
    i = end;
  }
  if (copied > 0) rewritten.append(text.substr(copied));
  return std::nullopt;
}

std::optional<std::string> notJsonReason(std::string_view text) {
  Verdict verdict;
  nlohmann::json::sax_parse(text, &verdict);
  return verdict.reason;
}

std::optional<std::string_view> valueKindOf(std::string_view text) {
  const std::size_t i = skipSpace(text, 0);
  if (i >= text.size()) return std::nullopt;
  switch (text[i]) {
    case '{':
      return std::nullopt;
    case '[':
      return "an array";
    case '"':
      return "a string";
    case 't':
      return "true";
    case 'f':
      return "false";
    case 'n':
      return "null";
    default:
      return "a number";
  }
}

}  // namespace kv::api
