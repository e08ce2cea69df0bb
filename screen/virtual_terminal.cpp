/*
 * Turns key scripts into a queue of key events, hands them to keyboard readers and renders the
 * cell grid as text. Parsed keys join the back of keys_ and both read functions take from its
 * front, so they come out in the order queued. A kPause at the front gives readKeyWithin one empty
 * result, while readKey drops it; on an empty queue both throw InputClosed.
 */
#include "screen/virtual_terminal.hpp"

#include <array>
#include <stdexcept>
#include <utility>

namespace kv::screen {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array kNamedKeys{
    NamedKey{"Enter", {KeyKind::Enter}},
    NamedKey{"Tab", {KeyKind::Tab}},
    NamedKey{"BackTab", {KeyKind::BackTab}},
    NamedKey{"Up", {KeyKind::Up}},
    NamedKey{"Down", {KeyKind::Down}},
    NamedKey{"Left", {KeyKind::Left}},
    NamedKey{"Right", {KeyKind::Right}},
    NamedKey{"Home", {KeyKind::Home}},
    NamedKey{"End", {KeyKind::End}},
    NamedKey{"Backspace", {KeyKind::Backspace}},
    NamedKey{"Delete", {KeyKind::Delete}},
    NamedKey{"PageUp", {KeyKind::PageUp}},
    NamedKey{"PageDown", {KeyKind::PageDown}},
    NamedKey{"Esc", {KeyKind::Escape}},
    NamedKey{"Other", {KeyKind::Other}},
    NamedKey{"lt", charKey(U'<')},
    NamedKey{"CtrlEnd", {KeyKind::CtrlEnd}},
    NamedKey{"CtrlC", {KeyKind::Interrupt}},
    NamedKey{"Pause", kPause},
};

// The table is tried first, with exact case, then F and one or two digits: "F12" builds n as 1,
// then 12. "F0" and "F13" parse but fall through to the final throw.
Key namedKey(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.key;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') throw std::invalid_argument("unknown key <" + std::string(name) + ">");
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return functionKey(n);
  }
  throw std::invalid_argument("unknown key <" + std::string(name) + ">");
}

}  // namespace

std::deque<Key> parseKeyScript(std::string_view script) {
  std::deque<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      // Without the unsigned step, a byte above 0x7F would turn into a huge code point where char
      // is signed.
      keys.push_back(charKey(static_cast<unsigned char>(script[i])));
      continue;
    }
    // In "a<Up>b", i is 1 and close is 4, so the name is the 2 characters from index 2; i then
    // moves to 4 and the loop steps on to "b".
    const std::size_t close = script.find('>', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed < in key script");
    keys.push_back(namedKey(script.substr(i + 1, close - i - 1)));
    i = close;
  }
  return keys;
}

// The lead byte carries the top bits and each later byte six more: U+2500 becomes E2 94 80.
void appendUtf8(std::string& out, char32_t ch) {
  const auto c = static_cast<std::uint32_t>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void VirtualTerminal::type(std::string_view script) {
  // The whole script is parsed before the first push, so a bad name throws with keys_ unchanged.
  for (const Key& k : parseKeyScript(script)) keys_.push_back(k);
}

Key VirtualTerminal::readKey() {
  while (!keys_.empty() && keys_.front() == kPause) keys_.pop_front();
  if (keys_.empty()) throw InputClosed();
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<Key> VirtualTerminal::readKeyWithin(std::chrono::milliseconds) {
  if (!keys_.empty() && keys_.front() == kPause) {
    keys_.pop_front();
    return std::nullopt;
  }
  return readKey();
}

std::string VirtualTerminal::toString() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = textAt(row, 1, kCols);
    // On a blank line the search gives npos, and adding 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

std::string VirtualTerminal::rolesToString() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) out += roleLetter(at(row, col).colour);
    out += '\n';
  }
  return out;
}

std::string VirtualTerminal::textAt(int row, int col, int length) const {
  std::string out;
  // Stops at the right edge without wrapping to the next row, so fewer than length cells may come
  // back.
  for (int c = col; c < col + length && c <= kCols; ++c) appendUtf8(out, at(row, c).ch);
  return out;
}

}  // namespace kv::screen
