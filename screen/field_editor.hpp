#pragma once
/// Editing of one field by its kind: what each key does to the entry, and the check on leaving.

#include "screen/keys.hpp"
#include "screen/screen_def.hpp"

#include <string>
#include <string_view>

namespace kv::screen {

/// What a key did to the field.
enum class EditAction : std::uint8_t {
  Ignored,   ///< not an editing key (Enter, function keys, ...)
  Changed,   ///< taken; the field may look different
  Refused,   ///< refused with `message`
  Next,      ///< move on (Right at the end)
  Previous,  ///< move back (Left at the start)
  AutoExit,  ///< a character was taken by a field with automatic exit
};

struct EditStep {
  EditAction action = EditAction::Ignored;
  std::string message;
};

/// Holds the entry while the cursor is in one field.
class FieldEditor {
 public:
  FieldEditor(const ScreenField& field, std::string_view stored);

  EditStep handle(const Key& key);

  /// The field as it looks now, `width` columns.
  std::string shown() const;
  /// Cursor position inside the field, 0-based.
  int cursorOffset() const;

  /// Converts the entry to the stored form and checks it against the kind and the allowed values.
  /// Empty when accepted (then `stored()` holds the new value); else the refusal message.
  std::string commit();
  const std::string& stored() const { return stored_; }
  const ScreenField& field() const { return field_; }

 private:
  EditStep handleText(const Key& key);
  EditStep handleChoice(const Key& key);
  EditStep handleNumber(const Key& key);
  EditStep handleDate(const Key& key);
  EditStep taken();
  std::string allowedMessage() const;
  std::string figureMessage(bool comma) const;

  const ScreenField& field_;
  std::string stored_;
  std::string buffer_;  // text and date: the value being typed over; numbers: the fresh entry
  int pos_ = 0;
  bool entry_ = false;    // numbers: a fresh entry is under way
  bool spoiled_ = false;  // numbers: a key of the entry was refused, so it is not what was typed
  bool dirty_ = false;
};

/// Month 01-12 and a day that month can have (29 in February); all zeros means no date.
bool isPlausibleDate(std::string_view mmddyy);

}  // namespace kv::screen
