/*
 * Runs the term screens that collect what a loan type needs, and decides when each has to be
 * shown. One key loop, runTermScreen, serves them all; a TermScreenKind table per screen supplies
 * its layout, clearing, checking and extra steps. Checks turn the worksheet into loan terms, let
 * the loan model judge them, and map a refusal back to a help page and a field. The show functions
 * open a screen unconditionally, while the due and ensure functions first look at the ticked types
 * and at what is filled. Screen contents live in the worksheet's controls, so they outlast each
 * run of the loop.
 */
#include "term_screens.hpp"

#include "help.hpp"
#include "loan_terms.hpp"
#include "loan_types.hpp"
#include "todays_terms.hpp"

#include "loan/term_checks.hpp"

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
  // Held by reference, so the definition must outlive the table; the ones used here are
  // namespace-scope constants.
  const screen::ScreenDef& def;
  char code;
  int lastField;
  // Members of Worksheet rather than objects, so that one constant table works on whichever
  // worksheet the program holds.
  screen::ScreenControl Worksheet::*control;
  // Set to 'X' as soon as the screen is opened, however it is left; showDueTermScreens reads it to
  // avoid showing a screen again on F3 or F4.
  char Worksheet::*shown;
  void (*clear)(Worksheet&);
  // Nothing returned means the screen passes; otherwise the result holds the help page to show and
  // the field for the cursor.
  std::optional<TermError> (*check)(const Worksheet&);
  // Runs ahead of each display in the loop, not just the first, so it also undoes values typed
  // before F1 or a refusal.
  void (*beforeDisplay)(Worksheet&);  // may be null
  // Runs only after the check has passed, never when the screen is left with End or by its further
  // key.
  void (*onPass)(Worksheet&);         // may be null
  // a further key of the screen: what it does, true when the screen is done with it (may be null)
  screen::KeyCode otherKey = 0;
  bool (*onOther)(Program&) = nullptr;
  // the refusal's words for the message line under the help page (may be null)
  std::string (*refusalWords)(const Worksheet&) = nullptr;
};

// F6 on KVA001B: the caps screen; with caps filled the loan is computed on them and KVA001B is done.
bool capsInPlaceOfProjection(Program& program);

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
// Defaults are filled in only once the terms have passed. Leaving through F6 with caps filled
// skips both the check and the defaults, since the projection is then not used.
const TermScreenKind kAdjustable{.def = screens::kKva001b,
                                 .code = 'B',
                                 .lastField = b::kLastField,
                                 .control = &Worksheet::adjustableTerms,
                                 .shown = &Worksheet::adjustableTermsShown,
                                 .clear = clearAdjustableTerms,
                                 .check = checkAdjustableTerms,
                                 .beforeDisplay = nullptr,
                                 .onPass = applyAdjustableDefaults,
                                 .otherKey = screen::key::kF6,
                                 .onOther = capsInPlaceOfProjection};
const TermScreenKind kEqual{.def = screens::kKva001j,
                            .code = 'J',
                            .lastField = j::kLastField,
                            .control = &Worksheet::equalTerms,
                            .shown = &Worksheet::equalTermsShown,
                            .clear = clearEqualTerms,
                            .check = checkEqualTerms,
                            .beforeDisplay = takeOneBeforeDisplay,
                            .onPass = nullptr};

// F2 on KVA001D: the dates, the charge and the premium.
void clearDatesScreen(Worksheet& sheet) {
  // Two steps, because the premium fields lie outside the numbers clearLoanDates runs over.
  clearLoanDates(sheet);
  clearPremium(sheet);
}

const TermScreenKind kDates{.def = screens::kKva001d,
                            .code = 'D',
                            .lastField = d::kLastField,
                            .control = &Worksheet::dates,
                            .shown = &Worksheet::datesShown,
                            .clear = clearDatesScreen,
                            .check = checkLoanDatesScreen,
                            .beforeDisplay = nullptr,
                            .onPass = nullptr};

// Cap refusals come with a term, not a row and reason to translate, so the field found for the
// term serves both as help page and as cursor position.
std::optional<TermError> checkCapsScreen(const Worksheet& sheet) {
  const auto refused = checkCappedRatesOfSheet(sheet);
  if (!refused) return std::nullopt;
  const TodaysField at = todaysFieldOf(refused->term);
  return TermError{at.field, at.field};
}

// A TermError carries only numbers, so the check is run again to get the refusal its words are
// made from. Empty when nothing is refused.
std::string capsRefusalWords(const Worksheet& sheet) {
  const auto refused = checkCappedRatesOfSheet(sheet);
  return refused ? refusalLine(*refused) : std::string();
}

// For a screen without rules of its own: F3, or Enter on the last field, then ends it at once.
std::optional<TermError> passes(const Worksheet&) { return std::nullopt; }

// Shares the shown mark with KVA001B, so seeing either of the two counts as having seen the
// adjustable terms.
const TermScreenKind kCaps{.def = screens::kKva001x,
                           .code = 'C',
                           .lastField = screens::kva001x::kLastField,
                           .control = &Worksheet::cappedRates,
                           .shown = &Worksheet::adjustableTermsShown,
                           .clear = clearCappedRates,
                           .check = checkCapsScreen,
                           .beforeDisplay = nullptr,
                           .onPass = nullptr,
                           .refusalWords = capsRefusalWords};

const TermScreenKind kProperty{.def = screens::kKva001o,
                               .code = 'O',
                               .lastField = screens::kva001o::kLastField,
                               .control = &Worksheet::propertyAndEscrow,
                               .shown = &Worksheet::propertyShown,
                               .clear = clearPropertyAndEscrow,
                               .check = passes,
                               .beforeDisplay = nullptr,
                               .onPass = nullptr};

// Shows one screen until it is left. End returns without a check and without undoing what was
// typed; F3, or Enter on the last field, returns only when the check passes. A key not handled
// here simply shows the screen again.
void runTermScreen(Program& program, const TermScreenKind& kind, bool cursorOnFirst) {
  namespace key = screen::key;
  Worksheet& sheet = program.sheet;
  screen::ScreenControl& control = sheet.*kind.control;
  sheet.*kind.shown = 'X';
  sheet.help.screenCode = kind.code;
  // Callers that have already placed the cursor, on a refused field for instance, pass false to
  // keep it there.
  if (cursorOnFirst) control.setCursorMark(1);
  for (;;) {
    if (kind.beforeDisplay != nullptr) kind.beforeDisplay(sheet);
    const screen::KeyCode pressed = program.screens.show(kind.def, control);
    if (pressed == key::kF1) {
      // Help pages are asked for by field number, so F1 explains the field the cursor is in.
      showHelpPage(program, kind.code, control.currentField);
    } else if (pressed == key::kF2) {
      kind.clear(sheet);
      control.setCursorMark(1);
    } else if (pressed == key::kEnd) {
      return;
    } else if (kind.onOther != nullptr && pressed == kind.otherKey) {
      // The further key may open another term screen through this same function, which leaves its
      // own code in the help state; when this screen goes on, its code has to be put back.
      if (kind.onOther(program)) return;
      sheet.help.screenCode = kind.code;
    } else if (pressed == key::kEnter && control.currentField != kind.lastField) {
      // Steps by number, so a screen's fields must be numbered without gaps up to lastField. On
      // the caps screen that is 10 + 3 * 12 = 46: Enter on 45 moves to 46, and Enter on 46 goes on
      // to the check.
      control.currentField += 1;
    } else if (pressed == key::kEnter || pressed == key::kF3) {
      if (const auto error = kind.check(sheet)) {
        // Page and field can differ: the page selects the explanation, while the cursor mark goes
        // to the field that was refused.
        control.currentField = error->page;
        showHelpPage(program, kind.code, error->page);
        control.setCursorMark(error->field);
        if (kind.refusalWords != nullptr) control.setMessage(kind.refusalWords(sheet));
        continue;
      }
      if (kind.onPass != nullptr) kind.onPass(sheet);
      return;
    }
  }
}

bool anyTicked(const Worksheet& sheet) { return calculationTypesOf(sheet).any(); }

// A refusal at its field; the help page is the field's own, except on KVA001A, where row 1's pages explain
// every row, and for the two refusals of a term passing the term in months.
TermError screenError(const loan::TermError& error) {
  // The model names a term and a row; fieldOf finds the screen and field that hold them.
  const TermField at = fieldOf(error.term, error.row);
  if (error.why == loan::Refusal::PastTerm) {
    return TermError{at.screenCode == 'A' ? kRateTermsPastTermPage : kFirstRateChangePastTermPage, at.field};
  }
  if (at.screenCode == 'A') {
    // Takes the same column in row 1 as the page. A refusal in row 3, say, puts the cursor in row
    // 3 but explains it with row 1's page; a rate refused as NotNoteRate is explained by the step
    // rate's page instead.
    const loan::Term column = error.why == loan::Refusal::NotNoteRate ? loan::Term::StepRate : error.term;
    return TermError{fieldOf(column, 1).field, at.field};
  }
  return TermError{at.field, at.field};
}

std::optional<TermError> onScreen(const std::optional<loan::TermError>& error) {
  if (!error) return std::nullopt;
  return screenError(*error);
}

}  // namespace

// The clearing functions write the loan model's own empty terms through the same put functions
// that fill the screens, so what counts as empty is defined in the model alone.
void clearVariableTerms(Worksheet& sheet) { putStepRows(sheet.variableTerms, loan::clearedStepRows()); }

void clearAdjustableTerms(Worksheet& sheet) { putAdjustableTerms(sheet.adjustableTerms, loan::AdjustableTerms{}); }

void clearEqualTerms(Worksheet& sheet) { putEqualTerms(sheet.equalTerms, loan::EqualTerms{}); }

void clearLoanDates(Worksheet& sheet) {
  // Relies on the fields to be cleared being numbered 1 to kLastDateField without a gap.
  for (int n = 1; n <= d::kLastDateField; ++n) sheet.dates.setUnits(n, 0);
}

void clearPremium(Worksheet& sheet) { putPremium(sheet.dates, loan::Insurance{}); }

// The loan terms are built afresh from the worksheet at each call, so the verdict reflects the
// fields as they stand now. The checks below work the same way.
std::optional<TermError> checkVariableTerms(const Worksheet& sheet) {
  return onScreen(loan::checkVariableTerms(loanTermsOf(sheet)));
}

std::optional<TermError> checkRateTermsWithinTerm(const Worksheet& sheet) {
  return onScreen(loan::checkRateTermsWithinTerm(loanTermsOf(sheet)));
}

std::int64_t adjustableTermPeriods(const Worksheet& sheet) { return loan::adjustableTermPeriods(loanTermsOf(sheet)); }

std::optional<TermError> checkFirstRateChangeWithinTerm(const Worksheet& sheet) {
  return onScreen(loan::checkFirstRateChangeWithinTerm(loanTermsOf(sheet)));
}

std::optional<TermError> checkAdjustableTerms(const Worksheet& sheet) {
  return onScreen(loan::checkAdjustableTerms(loanTermsOf(sheet)));
}

std::optional<TermError> checkEqualTerms(const Worksheet& sheet) {
  return onScreen(loan::checkEqualTerms(loanTermsOf(sheet)));
}

namespace {

// Judges the premium rows only when a basis other than blank or 'N' is chosen. Months without a
// rate are let through; a rate without months is refused at the months field of its row, and the
// first such row wins.
std::optional<TermError> checkPremium(const Worksheet& sheet) {
  const screen::ScreenControl& c = sheet.dates;
  const char basis = c.field(d::kPremiumBasis)[0];
  if (basis == ' ' || basis == 'N') return std::nullopt;
  bool anyMonths = false;
  for (int r = 1; r <= d::kPremiumRows; ++r) {
    const bool months = c.units(d::premiumMonthsField(r)) != 0;
    // the engine passes over a row without months: its rate would be dropped without a word
    if (!months && c.units(d::premiumRateField(r)) != 0) {
      return TermError{kPremiumWithoutMonthsPage, d::premiumMonthsField(r)};
    }
    anyMonths = anyMonths || months;
  }
  // without a row the engine would charge its own 0.2500 %, not the nothing the screen shows
  if (!anyMonths) return TermError{kNoPremiumRowPage, d::premiumRateField(1)};
  return std::nullopt;
}

}  // namespace

std::optional<TermError> checkLoanDatesScreen(const Worksheet& sheet) {
  // The amount comes from the entry screen, so a change there can make an unchanged dates screen
  // fail. The premium is looked at only once the dates and the charge are in order.
  const auto fault = checkLoanDates(loanDatesOf(sheet), sheet.entry.units(screens::kva001::kAmount));
  if (!fault) return checkPremium(sheet);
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

Rate eighthPercentRounded(Rate rate) { return loan::eighthPercentRounded(rate); }

// Works on a copy of the terms, which the model completes.
void applyAdjustableDefaults(Worksheet& sheet) {
  screen::ScreenControl& c = sheet.adjustableTerms;
  loan::AdjustableTerms terms = adjustableTermsOf(c);
  loan::applyAdjustableDefaults(terms);
  // only the two defaulted fields are written back: the others stay as typed
  screen::setDecimal(c, b::kMaxRate, terms.maxRate);
  screen::setDecimal(c, b::kProjectedRate, terms.projectedRate);
}

// Completeness looks at this screen's fields alone, whereas the checks above need the terms of the
// whole worksheet.
bool variableTermsComplete(const Worksheet& sheet) {
  return loan::variableTermsComplete(stepRowsOf(sheet.variableTerms));
}

bool equalTermsComplete(const Worksheet& sheet) { return loan::equalTermsComplete(equalTermsOf(sheet.equalTerms)); }

bool adjustableTermsComplete(const Worksheet& sheet) {
  return loan::adjustableTermsComplete(adjustableTermsOf(sheet.adjustableTerms));
}

void showCappedRates(Program& program, bool cursorOnFirst) {
  // the index and margin are KVA001B's, shown and typed here too
  Worksheet& sheet = program.sheet;
  screen::ScreenControl& caps = sheet.cappedRates;
  // KVA001B's values replace whatever the caps screen held, so KVA001B stays the one source for
  // both fields at each opening.
  caps.setField(screens::kva001x::kIndex, sheet.adjustableTerms.field(b::kIndexRate));
  caps.setField(screens::kva001x::kMargin, sheet.adjustableTerms.field(b::kMargin));
  // back onto KVA001B however the screen is left, an end of input included
  struct TakeBack {
    Worksheet& sheet;
    // A destructor, so that the copy is also made when an exception unwinds through the screen
    // loop.
    ~TakeBack() {
      sheet.adjustableTerms.setField(b::kIndexRate, sheet.cappedRates.field(screens::kva001x::kIndex));
      sheet.adjustableTerms.setField(b::kMargin, sheet.cappedRates.field(screens::kva001x::kMargin));
    }
  } takeBack{sheet};
  runTermScreen(program, kCaps, cursorOnFirst);
}

void showPropertyAndEscrow(Program& program) { runTermScreen(program, kProperty, true); }

namespace {
// True ends KVA001B. With no caps filled, for example after F2 on the caps screen, it returns
// false and KVA001B is shown again.
bool capsInPlaceOfProjection(Program& program) {
  showCappedRates(program, true);
  return holdsCaps(program.sheet);
}
}  // namespace

void showVariableTerms(Program& program, bool cursorOnFirst) { runTermScreen(program, kVariable, cursorOnFirst); }
void showAdjustableTerms(Program& program, bool cursorOnFirst) { runTermScreen(program, kAdjustable, cursorOnFirst); }
void showEqualTerms(Program& program, bool cursorOnFirst) { runTermScreen(program, kEqual, cursorOnFirst); }
void showLoanDates(Program& program, bool cursorOnFirst) { runTermScreen(program, kDates, cursorOnFirst); }

// Gives the user one pass at the dates screen. End can leave it with the fault still there, so the
// check is repeated and the caller must heed a false result.
bool ensureLoanDatesValid(Program& program) {
  Worksheet& sheet = program.sheet;
  const auto error = checkLoanDatesScreen(sheet);
  if (!error) return true;
  // Same sequence as a refusal inside runTermScreen; the screen is then opened with false so that
  // the cursor stays on the refused field.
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
  // Buydown and step rate share the step rows, so the rows are cleared only when neither is
  // ticked.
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
    if (always || sheet.adjustableTermsShown != 'X') {
      // a loan on caps shows its caps; cleared there, the projection's terms
      if (holdsCaps(sheet)) showCappedRates(program, true);
      // Asks again rather than using else, because the user may have cleared the caps on the
      // screen just shown. A loan that had no caps comes straight here.
      if (!holdsCaps(sheet)) showAdjustableTerms(program, true);
    }
  } else {
    clearAdjustableTerms(sheet);
    clearCappedRates(sheet);
  }
}

bool variableTermsDue(const Worksheet& sheet) {
  return usesStepRows(loanTypeFields(sheet).type()) && !variableTermsComplete(sheet);
}

bool equalTermsDue(const Worksheet& sheet) {
  return loanTypeFields(sheet).type() == engine::LoanType::Equal && !equalTermsComplete(sheet);
}

// A loan on caps is never due here, since its projection terms are not what it is computed on.
bool adjustableTermsDue(const Worksheet& sheet) {
  return sheet.ticked(box::kAdjustable) && !holdsCaps(sheet) && !adjustableTermsComplete(sheet);
}

void ensureVariableTermsComplete(Program& program) {
  if (variableTermsDue(program.sheet)) showVariableTerms(program, true);
}

void ensureEqualTermsComplete(Program& program) {
  if (equalTermsDue(program.sheet)) showEqualTerms(program, true);
}

void ensureAdjustableTermsComplete(Program& program) {
  Worksheet& sheet = program.sheet;
  if (!sheet.ticked(box::kAdjustable)) return;
  if (!holdsCaps(sheet)) {
    // The cursor is left where the screen last had it, unlike for the two screens above.
    if (adjustableTermsDue(sheet)) showAdjustableTerms(program, false);
    return;
  }
  // Caps are held but may still be refused. The refusal is explained before the screen opens, in
  // the order runTermScreen uses, and the message is set last so that it stands under the refused
  // field's screen.
  if (const auto error = checkCapsScreen(sheet)) {
    sheet.cappedRates.currentField = error->page;
    showHelpPage(program, kCaps.code, error->page);
    sheet.cappedRates.setCursorMark(error->field);
    sheet.cappedRates.setMessage(capsRefusalWords(sheet));
    showCappedRates(program, false);
  }
}

}  // namespace kv::worksheet
