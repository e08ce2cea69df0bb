/*
 * Turns key presses into an edited field value and converts that value back to its stored form
 * when the field is left. handle() picks a key handler by field kind. Text, choice and date keys
 * change a working copy of the stored value, while number keys build a separate entry from
 * nothing. Edits mark the editor dirty, and commit() checks the dirty entry, writes stored_ or
 * returns a refusal message. shown() and cursorOffset() may be called between keys, since they
 * only read this state.
 */
#include "screen/field_editor.hpp"

#include "screen/allowed.hpp"
#include "screen/display_form.hpp"
#include "screen/mask.hpp"
#include "screen/messages.hpp"

#include <algorithm>
#include <vector>

namespace kv::screen {

namespace {

bool isPrintableAscii(char32_t c) { return c >= 0x20 && c < 0x7F; }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The count of decimals is kept beside their value because the value alone loses leading zeros:
// "1.05" gives fracValue 5 with fracDigits 2, and "1.5" gives 5 with 1.
struct NumberParts {
  int intDigits = 0;  // significant ones: leading zeros do not count
  int fracDigits = 0;
  bool point = false;
  std::int64_t intValue = 0;
  std::int64_t fracValue = 0;
};

// The entry is kept a valid prefix at every key, so this only reads it.
NumberParts partsOf(std::string_view entry) {
  NumberParts p;
  for (char c : entry) {
    if (c == '.') {
      p.point = true;
    } else if (c >= '0' && c <= '9') {
      if (p.point) {
        ++p.fracDigits;
        p.fracValue = p.fracValue * 10 + (c - '0');
      } else {
        // A zero counts only after a nonzero digit, so "007" has one digit and "100" has three.
        if (p.intDigits > 0 || c != '0') ++p.intDigits;
        p.intValue = p.intValue * 10 + (c - '0');
      }
    }
  }
  return p;
}

// Commas stand only between thousands: one to three digits, then groups of three up to the point or the end.
bool commasBetweenThousands(std::string_view entry) {
  const std::size_t point = entry.find('.');
  // Without a point, find gives npos and substr then takes the whole entry.
  const std::string_view whole = entry.substr(0, point);
  if (whole.find(',') == std::string_view::npos) return true;
  std::size_t group = 0;
  bool first = true;
  for (char c : whole) {
    if (c != ',') {
      ++group;
      continue;
    }
    // Runs at each comma and judges the group before it: "1250,000" fails on a group of four,
    // ",500" on an empty one. Only the first group may be shorter than three.
    if (group == 0 || group > 3 || (!first && group != 3)) return false;
    first = false;
    group = 0;
  }
  // The last group has no comma after it, so it is checked here: "1,25" ends with two digits and
  // fails.
  return group == 3;
}

std::string atMost(int digits, std::string_view where) {
  return std::string(text::kAtMost) + std::to_string(digits) + (digits == 1 ? " Digit" : " Digits") +
         std::string(where);
}

std::string describeChar(char c) { return c == ' ' ? std::string("blank") : std::string(1, c); }

// Puts "or" before the last item and commas between the others: "A", "A or B", "A, B or C".
std::string joinChoices(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += (i + 1 == items.size()) ? " or " : ", ";
    out += items[i];
  }
  return out;
}

// The month must already be 1 to 12, because it indexes the table directly.
constexpr int daysIn(int month, int year) {
  constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  (void)year;  // the century is not stored, so February 29 is always taken
  return kDays[month - 1];
}

}  // namespace

bool isPlausibleDate(std::string_view d) {
  if (d.size() != 6 || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  // Must come before the month and day checks, which would turn down month 00.
  if (d == "000000") return true;
  const int month = (d[0] - '0') * 10 + (d[1] - '0');
  const int day = (d[2] - '0') * 10 + (d[3] - '0');
  const int year = (d[4] - '0') * 10 + (d[5] - '0');
  // The month tests stand first so that daysIn is not reached with a month outside its table.
  return month >= 1 && month <= 12 && day >= 1 && day <= daysIn(month, year);
}

// The field is held by reference and must outlive the editor; the stored value is copied. The
// handlers write into buffer_ by index, so the stored value has to be as long as its kind needs:
// the full width for text, six digits for a date, one character for a choice. Number fields leave
// buffer_ empty until a key starts an entry.
FieldEditor::FieldEditor(const ScreenField& field, std::string_view stored) : field_(field), stored_(stored) {
  if (field_.kind != Kind::Whole && field_.kind != Kind::Decimal) buffer_ = stored_;
}

EditStep FieldEditor::handle(const Key& key) {
  switch (field_.kind) {
    case Kind::Text:
      return handleText(key);
    case Kind::Choice:
      return handleChoice(key);
    case Kind::Whole:
    case Kind::Decimal:
      return handleNumber(key);
    case Kind::Date:
      return handleDate(key);
    case Kind::Display:
      break;
  }
  return {};
}

// Common end for accepted characters. Backspace and Delete set dirty_ themselves and return
// Changed, so erasing does not trigger the automatic exit.
EditStep FieldEditor::taken() {
  dirty_ = true;
  return {field_.autoExit ? EditAction::AutoExit : EditAction::Changed, {}};
}

EditStep FieldEditor::handleText(const Key& key) {
  const int last = field_.width - 1;
  switch (key.kind) {
    case KeyKind::Char:
      if (!isPrintableAscii(key.ch)) return {EditAction::Refused, std::string(text::kNotAvailable)};
      // once the last column is typed the field is full: a paste never overwrites its end again
      if (pos_ > last) return {EditAction::Refused, std::string(text::kFieldFull)};
      buffer_[static_cast<std::size_t>(pos_)] = static_cast<char>(key.ch);
      // After the last column pos_ equals the width, one past the end: in a field of 10 it becomes
      // 10. That value marks the field as full, and the other keys bring it back with min().
      ++pos_;
      return taken();
    case KeyKind::Backspace:
      if (pos_ == 0) return {EditAction::Changed, {}};
      --pos_;
      // Backspace is a step left followed by Delete. In a full field of 10, pos_ goes from 10 to 9
      // and the last character is removed.
      [[fallthrough]];
    case KeyKind::Delete:
      pos_ = std::min(pos_, last);
      buffer_.erase(static_cast<std::size_t>(pos_), 1);
      // The blank replaces the erased character, so the buffer keeps its length for later writes
      // by index: "ABCD" with the cursor on B becomes "ACD ".
      buffer_ += ' ';
      dirty_ = true;
      return {EditAction::Changed, {}};
    case KeyKind::Left: {
      const int shownAt = std::min(pos_, last);  // past the end, the cursor stands on the last column
      if (shownAt == 0) return {EditAction::Previous, {}};
      pos_ = shownAt - 1;
      return {EditAction::Changed, {}};
    }
    case KeyKind::Right:
      // Right stops at the last column and asks to move on, so typing is what takes pos_ past the
      // end.
      if (pos_ >= last) return {EditAction::Next, {}};
      ++pos_;
      return {EditAction::Changed, {}};
    case KeyKind::Home:
      pos_ = 0;
      return {EditAction::Changed, {}};
    default:
      return {};
  }
}

EditStep FieldEditor::handleChoice(const Key& key) {
  const std::string_view allowed = field_.allowed;
  auto allows = [&](char32_t c) {
    // The range test comes before the cast because narrowing could make a wide character look
    // allowed: 0x141 cut to eight bits is 0x41, the letter A.
    return isPrintableAscii(c) && allowed.find(static_cast<char>(c)) != std::string_view::npos;
  };
  switch (key.kind) {
    case KeyKind::Char: {
      char32_t c = key.ch;
      // The character is tried as typed first, so a lower-case letter in the allowed list keeps
      // its case. Otherwise "y" is tried as "Y".
      if (!allows(c) && c >= U'a' && c <= U'z') c = c - U'a' + U'A';
      if (!allows(c)) return {EditAction::Refused, allowedMessage()};
      buffer_[0] = static_cast<char>(c);
      return taken();
    }
    case KeyKind::Backspace:
    case KeyKind::Delete:
      // Erasing a choice means storing a blank, so it is possible only where the list contains
      // one.
      if (!allows(U' ')) return {EditAction::Refused, allowedMessage()};
      buffer_[0] = ' ';
      dirty_ = true;
      return {EditAction::Changed, {}};
    case KeyKind::Left:
      return {EditAction::Previous, {}};
    case KeyKind::Right:
      return {EditAction::Next, {}};
    default:
      return {};
  }
}

EditStep FieldEditor::handleNumber(const Key& key) {
  const FormInfo& form = formInfo(field_.form);
  switch (key.kind) {
    case KeyKind::Char: {
      // The first character taken starts a fresh entry; a refused one leaves the value alone.
      const std::string_view entry = entry_ ? std::string_view(buffer_) : std::string_view();
      const char32_t c = key.ch;
      const NumberParts p = partsOf(entry);
      // a figure's key that is refused leaves an entry that is no longer what was typed: it cannot be taken
      const auto spoil = [&](std::string message) {
        if (entry_) spoiled_ = true;
        return EditStep{EditAction::Refused, std::move(message)};
      };
      if (isDigit(c)) {
        // With two decimals, "1.25" takes no further digit, not even a zero.
        if (p.point && p.fracDigits == form.fracDigits) return spoil(atMost(form.fracDigits, text::kAfterPoint));
        // Leading zeros are not digits of the value, so they never count against the limit.
        if (!p.point && p.intDigits == form.intDigits && (c != U'0' || p.intDigits > 0)) {
          return spoil(atMost(form.intDigits, text::kBeforePoint));
        }
      } else if (c == U'.') {
        if (form.fracDigits == 0) return spoil(std::string(text::kWholeNumber));
        if (p.point) return spoil(std::string(text::kOnePoint));
      } else if (c != U',' || p.point) {
        return spoil(std::string(text::kDigitsOnly));
      }
      // The width limits the typed characters, commas and point included, apart from the digit
      // limits above.
      if (static_cast<int>(entry.size()) == field_.width) return spoil(std::string(text::kTooLong));
      // Clearing waits until every refusal is behind, so a refused first key starts no entry and
      // the stored value stays on show.
      if (!entry_) buffer_.clear();
      entry_ = true;
      buffer_ += static_cast<char>(c);
      return taken();
    }
    case KeyKind::Backspace:
      // what is left is again exactly what was typed
      if (entry_ && !buffer_.empty()) {
        buffer_.pop_back();
      } else {
        // Backspace on an untouched value does not edit its digits: it opens an empty entry, which
        // commit() reads as zero.
        entry_ = true;
        buffer_.clear();
      }
      spoiled_ = false;
      dirty_ = true;
      return {EditAction::Changed, {}};
    case KeyKind::Delete:
      entry_ = true;
      buffer_.clear();
      spoiled_ = false;
      dirty_ = true;
      return {EditAction::Changed, {}};
    case KeyKind::Left:
      return {EditAction::Previous, {}};
    case KeyKind::Right:
      return {EditAction::Next, {}};
    default:
      return {};
  }
}

EditStep FieldEditor::handleDate(const Key& key) {
  constexpr int last = 5;
  switch (key.kind) {
    case KeyKind::Char:
      // The buffer holds six digits without slashes. A slash typed after the month or day is
      // accepted and moves nothing, so both "123199" and "12/31/99" can be typed.
      if (key.ch == U'/' && (pos_ == 2 || pos_ == 4)) return {EditAction::Changed, {}};
      if (!isDigit(key.ch)) return {EditAction::Refused, std::string(text::kDateDigits)};
      if (pos_ > last) return {EditAction::Refused, std::string(text::kFieldFull)};
      buffer_[static_cast<std::size_t>(pos_)] = static_cast<char>(key.ch);
      ++pos_;
      return taken();
    case KeyKind::Backspace:
      if (pos_ == 0) return {EditAction::Changed, {}};
      --pos_;
      [[fallthrough]];
    case KeyKind::Delete:
      pos_ = std::min(pos_, last);
      // Digits keep their places, so erasing writes a zero rather than closing the gap. Erasing
      // all six gives "000000", which means no date.
      buffer_[static_cast<std::size_t>(pos_)] = '0';
      dirty_ = true;
      return {EditAction::Changed, {}};
    case KeyKind::Left: {
      const int shownAt = std::min(pos_, last);
      if (shownAt == 0) return {EditAction::Previous, {}};
      pos_ = shownAt - 1;
      return {EditAction::Changed, {}};
    }
    case KeyKind::Right:
      if (pos_ >= last) return {EditAction::Next, {}};
      ++pos_;
      return {EditAction::Changed, {}};
    case KeyKind::Home:
      pos_ = 0;
      return {EditAction::Changed, {}};
    default:
      return {};
  }
}

std::string FieldEditor::shown() const {
  switch (field_.kind) {
    case Kind::Whole:
    case Kind::Decimal:
      if (entry_) {
        std::string s = buffer_;
        // Only pads, since handleNumber keeps the entry within the width.
        s.resize(static_cast<std::size_t>(field_.width), ' ');
        return s;
      }
      return showStored(field_.form, stored_, field_.width);
    case Kind::Date:
      return showStored(field_.form, buffer_, field_.width);
    default:
      return showStored(field_.form, buffer_, field_.width);
  }
}

int FieldEditor::cursorOffset() const {
  switch (field_.kind) {
    case Kind::Whole:
    case Kind::Decimal:
      return entry_ ? std::min(static_cast<int>(buffer_.size()), field_.width - 1) : 0;
    case Kind::Date: {
      const int at = std::min(pos_, 5);
      // Adds one column for each slash passed: positions 0 to 5 fall on columns 0, 1, 3, 4, 6 and
      // 7.
      return at + at / 2;
    }
    default:
      return std::min(pos_, field_.width - 1);
  }
}

std::string FieldEditor::commit() {
  // An unedited field is accepted without any check, even if its stored value is not among the
  // allowed ones.
  if (!dirty_) return {};
  switch (field_.kind) {
    case Kind::Whole:
    case Kind::Decimal: {
      if (!entry_) return {};
      // an entry that is not the figure typed is refused whole: the field keeps its value
      const bool comma = !commasBetweenThousands(buffer_);
      if (spoiled_ || comma) {
        std::string message = figureMessage(comma);
        entry_ = false;
        spoiled_ = false;
        dirty_ = false;
        buffer_.clear();
        return message;
      }
      const FormInfo& form = formInfo(field_.form);
      const NumberParts p = partsOf(buffer_);
      // Builds a whole number in the form's smallest unit. With two decimals, "1,250.5" gives
      // 1250, then 125000; the fraction 5 is scaled to 50, and the sum is 125050.
      std::int64_t units = p.intValue;
      for (int i = 0; i < form.fracDigits; ++i) units *= 10;
      std::int64_t frac = p.fracValue;
      for (int i = p.fracDigits; i < form.fracDigits; ++i) frac *= 10;
      units += frac;
      // Unlike the refusal above, this one keeps the entry and dirty_, so the user can correct
      // what was typed and the next commit checks it again.
      if (!allowsUnits(field_.allowed, units)) return allowedMessage();
      stored_ = storedFromUnits(field_.form, units);
      entry_ = false;
      break;
    }
    case Kind::Date:
      if (!isPlausibleDate(buffer_)) return std::string(text::kNoSuchDate);
      // "No date" skips the allowed ranges, so a date field can be emptied whatever its ranges
      // are.
      if (buffer_ != "000000" && !allowsUnits(field_.allowed, storedUnits(field_.form, buffer_)))
        return allowedMessage();
      stored_ = buffer_;
      break;
    case Kind::Choice:
      if (field_.allowed.find(buffer_[0]) == std::string_view::npos) return allowedMessage();
      stored_ = buffer_;
      break;
    default:
      stored_ = buffer_;
  }
  dirty_ = false;
  return {};
}

// "*** Loan Amount: At Most 7 Digits, A Point And 2 Decimals ***", or for a comma out of place in a field of
// thousands "*** Loan Amount: Commas Only Between Thousands, As In 1,250,000.00 ***".
std::string FieldEditor::figureMessage(bool comma) const {
  const FormInfo& form = formInfo(field_.form);
  std::string what;
  // With three whole digits or fewer there are no thousands to separate, so a misplaced comma gets
  // the digit-limit message instead.
  if (comma && form.intDigits > 3) {
    what = "Commas Only Between Thousands, As In 1,250,000";
    if (form.fracDigits > 0) what += "." + std::string(static_cast<std::size_t>(form.fracDigits), '0');
  } else {
    what = "At Most " + std::to_string(form.intDigits) + (form.intDigits == 1 ? " Digit" : " Digits");
    what += form.fracDigits == 0 ? std::string(", No Decimal Point")
                                 : ", A Point And " + std::to_string(form.fracDigits) +
                                       (form.fracDigits == 1 ? " Decimal" : " Decimals");
  }
  std::string m = "*** " + (field_.label.empty() ? std::string() : std::string(field_.label) + ": ") + what + " ***";
  // A long label can cost the message its end, closing stars included. The min() keeps resize from
  // lengthening a shorter message with null characters.
  m.resize(std::min<std::size_t>(m.size(), 80));
  return m;
}

std::string FieldEditor::allowedMessage() const {
  std::vector<std::string> items;
  if (field_.kind == Kind::Choice) {
    for (char c : field_.allowed) items.push_back(describeChar(c));
  } else {
    forEachAllowedRange(field_.allowed, [&](AllowedRange r) {
      // A range with equal ends is shown as one value, so the list can read "1 to 5 or 9".
      items.push_back(r.low == r.high ? plainValue(field_.form, r.low)
                                      : plainValue(field_.form, r.low) + " to " + plainValue(field_.form, r.high));
    });
  }
  std::string m = std::string(text::kAllowed) + joinChoices(items) + std::string(text::kClose);
  m.resize(std::min<std::size_t>(m.size(), 80));
  return m;
}

}  // namespace kv::screen
