/*
 * Keeps the values of a screen's fields in their stored form, one slot per field in table order.
 * The constructor takes forms and lengths from the definition; setField and setUnits later replace
 * only the stored text, and units decodes it on each call.
 */
#include "screen/screen_control.hpp"

#include <algorithm>

namespace kv::screen {

namespace {

std::string padded(std::string_view s, std::size_t length) {
  std::string out(s.substr(0, std::min(s.size(), length)));
  out.resize(length, ' ');
  return out;
}

}  // namespace

ScreenControl::ScreenControl(const ScreenDef& def)
    : screenName(padded(def.name, kScreenNameLength)), messageText(kMessageLength, ' ') {
  fields_.reserve(def.fields.size());
  for (const ScreenField& f : def.fields) {
    const int length = storedLength(f.form, f.width);
    // Numeric fields start as a stored zero, not as blanks, so units has digits to decode before
    // the field is first set.
    fields_.push_back(
        Slot{f.form, length,
             isNumeric(f.form) ? storedFromUnits(f.form, 0) : std::string(static_cast<std::size_t>(length), ' ')});
  }
}

void ScreenControl::setField(int n, std::string_view stored) {
  Slot& s = slot(n);
  const auto length = static_cast<std::size_t>(s.length);
  if (!isNumeric(s.form)) {
    s.stored = padded(stored, length);
    return;
  }
  assert(stored.size() == length);
  const std::string_view digits = stored.size() > length ? stored.substr(stored.size() - length) : stored;
  s.stored.assign(length - digits.size(), '0');
  s.stored += digits;
}

std::int64_t ScreenControl::units(int n) const { return storedUnits(slot(n).form, slot(n).stored); }

void ScreenControl::setUnits(int n, std::int64_t value) {
  Slot& s = slot(n);
  assert(isNumeric(s.form));
  s.stored = storedFromUnits(s.form, value);
}

void ScreenControl::setMessage(std::string_view text) {
  messageText = padded(text, kMessageLength);
  // The code is what gets the text painted; ScreenService::show resets it, so a message lasts for
  // one call.
  messageCode = message::kText;
}

// Compares field count, forms and stored lengths only; a definition that differs in name, position
// or colour still matches.
bool ScreenControl::matches(const ScreenDef& def) const {
  if (def.fields.size() != fields_.size()) return false;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (def.fields[i].form != fields_[i].form ||
        storedLength(def.fields[i].form, def.fields[i].width) != fields_[i].length) {
      return false;
    }
  }
  return true;
}

}  // namespace kv::screen
