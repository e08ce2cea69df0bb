#pragma once
/// The control record of one screen: kept by the program between calls, passed on every call.

#include "screen/keys.hpp"
#include "screen/screen_def.hpp"

#include "decimal/decimal.hpp"

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::screen {

enum class DisplayMode : char {
  Normal = 'Y',     ///< paint, let the user edit, return on a key
  PaintOnly = 'O',  ///< paint, report Enter, return without reading a key
};

namespace message {
inline constexpr std::uint16_t kNone = 0;
inline constexpr std::uint16_t kText = 1;            ///< show the message text
inline constexpr std::uint16_t kUnsupportedKey = 3;  ///< the module shows "*** Unsupported Key Pressed ***"
}  // namespace message

inline constexpr std::size_t kMessageLength = 80;
inline constexpr std::size_t kScreenNameLength = 8;

/// Screen name, message, mode, current field, key, and per field its marks and stored value.
///
/// Field data is held in its stored form: display-decimal digits for numeric forms ("07125" for
/// 7.125 in decimal 2.3, a negative sign in the last byte's zone), the characters themselves for
/// text and choice fields, MMDDYY for dates. Each field's value always has its stored length.
class ScreenControl {
 public:
  explicit ScreenControl(const ScreenDef& def);

  std::string screenName;   ///< 8 characters, blank padded
  std::string messageText;  ///< 80 characters, shown when messageCode is 1
  std::uint16_t messageCode = message::kNone;
  DisplayMode displayMode = DisplayMode::Normal;
  int currentField = 1;  ///< in: where the cursor starts unless a cursor mark says otherwise; out: where it was
  KeyCode keyCode = 0;   ///< out: the key that ended input

  int fieldCount() const { return static_cast<int>(fields_.size()); }

  /// The stored value of field `n`.
  std::string_view field(int n) const { return slot(n).stored; }
  /// Text and choice fields are blank padded or cut to their length; numeric fields take their
  /// stored digits, zero padded on the left.
  void setField(int n, std::string_view stored);

  /// A numeric field's value in units of its last digit.
  std::int64_t units(int n) const;
  void setUnits(int n, std::int64_t units);

  bool cursorMark(int n) const { return slot(n).cursorMark; }
  /// Cursor mark "C": the cursor starts on this field at the next display; the module clears it.
  void setCursorMark(int n, bool on = true) { slot(n).cursorMark = on; }
  bool protectMark(int n) const { return slot(n).protectMark; }
  /// Protect mark "P": the field cannot be entered.
  void setProtectMark(int n, bool on = true) { slot(n).protectMark = on; }

  /// Message text padded to 80 columns and message code 1.
  void setMessage(std::string_view text);

  FormId formOf(int n) const { return slot(n).form; }
  /// True when the record was made for this definition.
  bool matches(const ScreenDef& def) const;

 private:
  struct Slot {
    FormId form;
    int length;
    std::string stored;
    bool cursorMark = false;
    bool protectMark = false;
  };
  Slot& slot(int n) {
    assert(n >= 1 && n <= fieldCount());
    return fields_[static_cast<std::size_t>(n - 1)];
  }
  const Slot& slot(int n) const {
    assert(n >= 1 && n <= fieldCount());
    return fields_[static_cast<std::size_t>(n - 1)];
  }
  std::vector<Slot> fields_;
};

/// A numeric field's value as the decimal quantity of its digits.
template <DecimalType D>
D decimalAt(const ScreenControl& c, int n) {
  assert(formInfo(c.formOf(n)).intDigits == D::kIntDigits && formInfo(c.formOf(n)).fracDigits == D::kFracDigits);
  return D::fromUnits(c.units(n));
}

template <DecimalType D>
void setDecimal(ScreenControl& c, int n, const D& value) {
  assert(formInfo(c.formOf(n)).intDigits == D::kIntDigits && formInfo(c.formOf(n)).fracDigits == D::kFracDigits);
  c.setUnits(n, value.units());
}

}  // namespace kv::screen
