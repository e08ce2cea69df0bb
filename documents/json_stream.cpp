#include "documents/json_stream.hpp"

#include <charconv>

namespace kv::documents {

namespace {

// A byte that starts a UTF-8 sequence: how many bytes follow it and the range the first of them lies in (the
// later ones lie in 80-BF); none for a byte that starts no sequence (a follower, C0, C1, F5-FF).
struct Lead {
  int followers = 0;
  unsigned char low = 0, high = 0;
};

constexpr Lead leadOf(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};  // no overlong form
  if (b == 0xED) return {2, 0x80, 0x9F};  // no surrogate
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};  // nothing past U+10FFFF
  return {};
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

constexpr bool plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

void appendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default: {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    std::size_t j = i;
    while (j < n && plain(static_cast<unsigned char>(s[j]))) ++j;
    out.append(s, i, j - i);  // a run of plain characters at once: most texts are nothing else
    i = j;
    if (i == n) break;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      appendEscaped(out, c);
      ++i;
      continue;
    }
    const Lead lead = leadOf(c);
    std::size_t k = 1;  // the sequence's bytes that are valid so far
    if (lead.followers > 0) {
      for (; k <= static_cast<std::size_t>(lead.followers) && i + k < n; ++k) {
        const auto f = static_cast<unsigned char>(s[i + k]);
        if (f < (k == 1 ? lead.low : 0x80) || f > (k == 1 ? lead.high : 0xBF)) break;
      }
      if (k > static_cast<std::size_t>(lead.followers)) {
        out.append(s, i, k);
        i += k;
        continue;
      }
    }
    // a broken sequence is one replacement character; the byte that broke it is read again as a start
    out += kReplacement;
    i += k;
  }
  out += '"';
}

JsonStream& JsonStream::key(std::string_view name) {
  key_ = name;
  return *this;
}

void JsonStream::place() {
  if (open_.empty()) return;
  Open& top = open_.back();
  if (!top.empty) out_ += ',';
  top.empty = false;
  out_ += '\n';
  out_.append(2 * open_.size(), ' ');
  if (top.object) {
    appendJsonString(out_, key_);
    out_ += ": ";
  }
}

void JsonStream::close(char bracket) {
  const bool empty = open_.back().empty;
  open_.pop_back();
  if (!empty) {
    out_ += '\n';
    out_.append(2 * open_.size(), ' ');
  }
  out_ += bracket;
}

JsonStream& JsonStream::beginObject() {
  place();
  out_ += '{';
  open_.push_back({true});
  return *this;
}

JsonStream& JsonStream::endObject() {
  close('}');
  return *this;
}

JsonStream& JsonStream::beginArray() {
  place();
  out_ += '[';
  open_.push_back({false});
  return *this;
}

JsonStream& JsonStream::endArray() {
  close(']');
  return *this;
}

JsonStream& JsonStream::text(std::string_view value) {
  place();
  appendJsonString(out_, value);
  return *this;
}

JsonStream& JsonStream::number(std::int64_t value) {
  place();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
  return *this;
}

JsonStream& JsonStream::boolean(bool value) {
  place();
  out_ += value ? "true" : "false";
  return *this;
}

JsonStream& JsonStream::null() {
  place();
  out_ += "null";
  return *this;
}

}  // namespace kv::documents
