#include "term_screens.hpp"

#include "help.hpp"
#include "loan_types.hpp"

#include <algorithm>

namespace kv::worksheet {

namespace {

using Rate = UDecimal<2, 3>;
namespace a = screens::kva001a;
namespace b = screens::kva001b;
namespace j = screens::kva001j;
namespace d = screens::kva001d;

constexpr std::int64_t kTakeOne = 13;

// How the three screens differ; the keys are handled alike.
struct TermScreenKind {
  const screen::ScreenDef& def;
  char code;
  int lastField;
  screen::ScreenControl Worksheet::*control;
  char Worksheet::*shown;
  void (*clear)(Worksheet&);
  std::optional<TermError> (*check)(const Worksheet&);
  void (*beforeDisplay)(Worksheet&);  // may be null
  void (*onPass)(Worksheet&);         // may be null
};

// A 25 survives only the display it was typed in.
void takeOneBeforeDisplay(Worksheet& sheet) { sheet.equalTerms.setUnits(j::kPaymentChange, kTakeOne); }

const TermScreenKind kVariable{.def = screens::kKva001a,
                               .code = 'A',
                               .lastField = a::kLastField,
                               .control = &Worksheet::variableTerms,
                               .shown = &Worksheet::variableTermsShown,
                               .clear = clearVariableTerms,
                               .check = checkVariableTerms,
                               .beforeDisplay = nullptr,
                               .onPass = nullptr};
const TermScreenKind kAdjustable{.def = screens::kKva001b,
                                 .code = 'B',
                                 .lastField = b::kLastField,
                                 .control = &Worksheet::adjustableTerms,
                                 .shown = &Worksheet::adjustableTermsShown,
                                 .clear = clearAdjustableTerms,
                                 .check = checkAdjustableTerms,
                                 .beforeDisplay = nullptr,
                                 .onPass = applyAdjustableDefaults};
const TermScreenKind kEqual{.def = screens::kKva001j,
                            .code = 'J',
                            .lastField = j::kLastField,
                            .control = &Worksheet::equalTerms,
                            .shown = &Worksheet::equalTermsShown,
                            .clear = clearEqualTerms,
                            .check = checkEqualTerms,
                            .beforeDisplay = takeOneBeforeDisplay,
                            .onPass = nullptr};

const TermScreenKind kDates{.def = screens::kKva001d,
                            .code = 'D',
                            .lastField = d::kLastField,
                            .control = &Worksheet::dates,
                            .shown = &Worksheet::datesShown,
                            .clear = clearLoanDates,
                            .check = checkLoanDatesScreen,
                            .beforeDisplay = nullptr,
                            .onPass = nullptr};

void runTermScreen(Program& program, const TermScreenKind& kind, bool cursorOnFirst) {
  namespace key = screen::key;
  Worksheet& sheet = program.sheet;
  screen::ScreenControl& control = sheet.*kind.control;
  sheet.*kind.shown = 'X';
  sheet.help.screenCode = kind.code;
  if (cursorOnFirst) control.setCursorMark(1);
  for (;;) {
    if (kind.beforeDisplay != nullptr) kind.beforeDisplay(sheet);
    const screen::KeyCode pressed = program.screens.show(kind.def, control);
    if (pressed == key::kF1) {
      showHelpPage(program, kind.code, control.currentField);
    } else if (pressed == key::kF2) {
      kind.clear(sheet);
      control.setCursorMark(1);
    } else if (pressed == key::kEnd) {
      return;
    } else if (pressed == key::kEnter && control.currentField != kind.lastField) {
      control.currentField += 1;
    } else if (pressed == key::kEnter || pressed == key::kF3) {
      if (const auto error = kind.check(sheet)) {
        control.currentField = error->page;
        showHelpPage(program, kind.code, error->page);
        control.setCursorMark(error->field);
        continue;
      }
      if (kind.onPass != nullptr) kind.onPass(sheet);
      return;
    }
  }
}

bool isZero(const screen::ScreenControl& control, int field) { return control.units(field) == 0; }

bool anyTicked(const Worksheet& sheet) {
  for (int k = 1; k <= box::kCount; ++k) {
    if (sheet.ticked(k)) return true;
  }
  return false;
}

// The fields KVA001B refuses when zero, in the order they are checked.
constexpr int kAdjustableRequired[] = {
    b::kIndexRate, b::kMargin, b::kFirstRateChange, b::kRateFrequency, b::kFirstPaymentChange, b::kPaymentFrequency};

}  // namespace

void clearVariableTerms(Worksheet& sheet) {
  screen::ScreenControl& c = sheet.variableTerms;
  for (int r = 1; r <= a::kRows; ++r) {
    c.setUnits(a::rateField(r), 0);
    c.setUnits(a::rateTermField(r), 0);
    c.setUnits(a::amortField(r), 0);
    c.setField(a::basisField(r), r == 1 ? "O" : " ");
  }
}

void clearAdjustableTerms(Worksheet& sheet) {
  screen::ScreenControl& c = sheet.adjustableTerms;
  c.setField(b::kIndexUsed, "");
  for (int n = b::kIndexDate; n <= b::kLastField; ++n) c.setUnits(n, 0);
}

void clearEqualTerms(Worksheet& sheet) {
  sheet.equalTerms.setUnits(j::kQualifyingRate, 0);
  sheet.equalTerms.setUnits(j::kPaymentChange, 0);
}

void clearLoanDates(Worksheet& sheet) {
  for (const screen::ScreenField& field : screens::kKva001d.fields) sheet.dates.setUnits(field.number, 0);
}

std::optional<TermError> checkVariableTerms(const Worksheet& sheet) {
  const screen::ScreenControl& c = sheet.variableTerms;
  const auto blankBasis = [&c](int r) { return c.field(a::basisField(r)) == " "; };
  if (isZero(c, a::rateField(1))) return TermError{a::rateField(1), a::rateField(1)};
  if (isZero(c, a::rateTermField(1))) return TermError{a::rateTermField(1), a::rateTermField(1)};
  if (isZero(c, a::amortField(1))) return TermError{a::amortField(1), a::amortField(1)};
  if (blankBasis(1)) return TermError{a::basisField(1), a::basisField(1)};

  // The table ends at the first row without a rate; the pages of row 1's columns explain every row.
  int last = 1;
  for (int r = 2; r <= a::kRows && !isZero(c, a::rateField(r)); ++r) {
    if (isZero(c, a::rateTermField(r))) return TermError{a::rateTermField(1), a::rateTermField(r)};
    if (isZero(c, a::amortField(r))) return TermError{a::amortField(1), a::amortField(r)};
    if (blankBasis(r)) return TermError{a::basisField(1), a::basisField(r)};
    last = r;
  }
  if (c.units(a::rateField(last)) != sheet.entry.units(screens::kva001::kRate)) {
    return TermError{a::rateField(1), a::rateField(last)};
  }
  return checkRateTermsWithinTerm(sheet);
}

std::optional<TermError> checkRateTermsWithinTerm(const Worksheet& sheet) {
  const screen::ScreenControl& c = sheet.variableTerms;
  const std::int64_t term = sheet.entry.units(screens::kva001::kTerm);
  std::int64_t months = 0;
  for (int r = 1; r <= a::kRows && !isZero(c, a::rateField(r)); ++r) {
    months += c.units(a::rateTermField(r));
    if (months > term) return TermError{kRateTermsPastTermPage, a::rateTermField(r)};
  }
  return std::nullopt;
}

std::int64_t adjustableTermPeriods(const Worksheet& sheet) {
  const std::int64_t term = sheet.entry.units(screens::kva001::kTerm);
  if (!sheet.ticked(box::kBiweekly)) return term;
  return std::min<std::int64_t>(term * 26 / 12, kMaxPeriods);
}

std::optional<TermError> checkFirstRateChangeWithinTerm(const Worksheet& sheet) {
  if (sheet.adjustableTerms.units(b::kFirstRateChange) > adjustableTermPeriods(sheet)) {
    return TermError{kFirstRateChangePastTermPage, b::kFirstRateChange};
  }
  return std::nullopt;
}

std::optional<TermError> checkAdjustableTerms(const Worksheet& sheet) {
  for (const int field : kAdjustableRequired) {
    if (isZero(sheet.adjustableTerms, field)) return TermError{field, field};
  }
  return checkFirstRateChangeWithinTerm(sheet);
}

std::optional<TermError> checkEqualTerms(const Worksheet& sheet) {
  if (isZero(sheet.equalTerms, j::kQualifyingRate)) return TermError{j::kQualifyingRate, j::kQualifyingRate};
  return std::nullopt;
}

LoanDates loanDatesOf(const Worksheet& sheet) {
  const screen::ScreenControl& c = sheet.dates;
  return LoanDates{std::string(c.field(d::kLoanDate)), std::string(c.field(d::kFirstPaymentDate)),
                   c.units(d::kPrepaidCharge)};
}

std::optional<TermError> checkLoanDatesScreen(const Worksheet& sheet) {
  const auto fault = checkLoanDates(loanDatesOf(sheet), sheet.entry.units(screens::kva001::kAmount));
  if (!fault) return std::nullopt;
  switch (*fault) {
    case LoanDatesFault::LoanDate:
      return TermError{d::kLoanDate, d::kLoanDate};
    case LoanDatesFault::FirstPaymentDate:
      return TermError{d::kFirstPaymentDate, d::kFirstPaymentDate};
    case LoanDatesFault::FirstPaymentTooEarly:
      return TermError{kFirstPaymentTooEarlyPage, d::kFirstPaymentDate};
    case LoanDatesFault::Charge:
      break;
  }
  return TermError{kChargeTooLargePage, d::kPrepaidCharge};
}

Rate eighthPercentRounded(Rate rate) {
  const std::int64_t whole = rate.units() / 1000;
  const std::int64_t eighths = (rate.units() % 1000 + 62) / 125;  // 938 and above make a whole eighth of 8
  return Rate::fromUnits(whole * 1000 + eighths * 125);
}

void applyAdjustableDefaults(Worksheet& sheet) {
  screen::ScreenControl& c = sheet.adjustableTerms;
  Rate maxRate = screen::decimalAt<Rate>(c, b::kMaxRate);
  if (maxRate.isZero()) {
    maxRate = screen::decimalAt<Rate>(c, b::kIndexRate);
    addTo(maxRate, screen::decimalAt<Rate>(c, b::kMargin));
    screen::setDecimal(c, b::kMaxRate, maxRate);
  }
  // a projected rate the user typed is taken as it is
  if (isZero(c, b::kProjectedRate)) screen::setDecimal(c, b::kProjectedRate, eighthPercentRounded(maxRate));
}

bool variableTermsComplete(const Worksheet& sheet) {
  const screen::ScreenControl& c = sheet.variableTerms;
  return !isZero(c, a::rateField(1)) && !isZero(c, a::rateTermField(1)) && !isZero(c, a::amortField(1));
}

bool equalTermsComplete(const Worksheet& sheet) {
  return !isZero(sheet.equalTerms, j::kQualifyingRate) && !isZero(sheet.equalTerms, j::kPaymentChange);
}

bool adjustableTermsComplete(const Worksheet& sheet) {
  for (const int field : kAdjustableRequired) {
    if (isZero(sheet.adjustableTerms, field)) return false;
  }
  return true;
}

void showVariableTerms(Program& program, bool cursorOnFirst) { runTermScreen(program, kVariable, cursorOnFirst); }
void showAdjustableTerms(Program& program, bool cursorOnFirst) { runTermScreen(program, kAdjustable, cursorOnFirst); }
void showEqualTerms(Program& program, bool cursorOnFirst) { runTermScreen(program, kEqual, cursorOnFirst); }
void showLoanDates(Program& program, bool cursorOnFirst) { runTermScreen(program, kDates, cursorOnFirst); }

bool ensureLoanDatesValid(Program& program) {
  Worksheet& sheet = program.sheet;
  const auto error = checkLoanDatesScreen(sheet);
  if (!error) return true;
  sheet.dates.currentField = error->page;
  showHelpPage(program, kDates.code, error->page);
  sheet.dates.setCursorMark(error->field);
  showLoanDates(program, false);
  return !checkLoanDatesScreen(sheet).has_value();
}

void showDueTermScreens(Program& program, screen::KeyCode key) {
  Worksheet& sheet = program.sheet;
  if (!anyTicked(sheet)) {
    clearEqualTerms(sheet);
    clearAdjustableTerms(sheet);
    return;
  }
  // Enter on the last box always shows the screens; F3 and F4 only those not shown since the last clearing.
  const bool always = key == screen::key::kEnter;
  if (sheet.ticked(box::kBuydown) || sheet.ticked(box::kStepRate)) {
    if (always || sheet.variableTermsShown != 'X') showVariableTerms(program, true);
  } else {
    clearVariableTerms(sheet);
  }
  if (sheet.ticked(box::kEqual)) {
    if (always || sheet.equalTermsShown != 'X') showEqualTerms(program, true);
  } else {
    clearEqualTerms(sheet);
  }
  if (sheet.ticked(box::kAdjustable)) {
    if (always || sheet.adjustableTermsShown != 'X') showAdjustableTerms(program, true);
  } else {
    clearAdjustableTerms(sheet);
  }
}

void ensureVariableTermsComplete(Program& program) {
  if (usesStepRows(loanTypeFields(program.sheet).type()) && !variableTermsComplete(program.sheet)) {
    showVariableTerms(program, true);
  }
}

void ensureEqualTermsComplete(Program& program) {
  if (loanTypeFields(program.sheet).type() == engine::LoanType::Equal && !equalTermsComplete(program.sheet)) {
    showEqualTerms(program, true);
  }
}

void ensureAdjustableTermsComplete(Program& program) {
  if (program.sheet.ticked(box::kAdjustable) && !adjustableTermsComplete(program.sheet)) {
    showAdjustableTerms(program, false);
  }
}

}  // namespace kv::worksheet
