/*
 * Reads the rows of the extra payments screen, checks them against the loan on the entry screen
 * and runs the screen until they pass or the user leaves. The screen's control is the only store:
 * rows are read from it afresh for each check and for extraPaymentsOf. Blank rows are skipped
 * wherever they stand, and defaults are filled in on a copy, so the screen keeps what was typed.
 */
#include "extra_screen.hpp"

#include "help.hpp"

#include "loan/extra_payments.hpp"

#include <algorithm>
#include <cctype>

namespace kv::worksheet {

namespace {

namespace p = screens::kva001p;

// kvcalc and the API refuse a loan with more extras than these rows hold
static_assert(p::kRows == static_cast<int>(loan::kMostExtraPayments));
constexpr char kScreenCode = 'P';

constexpr std::string_view fieldName(ExtraField field) {
  switch (field) {
    case ExtraField::Amount:
      return "AMOUNT";
    case ExtraField::First:
      return "FIRST";
    case ExtraField::Last:
      return "LAST";
    case ExtraField::Every:
      return "EVERY";
  }
  return "";
}

int fieldOf(ExtraField field, int row) {
  switch (field) {
    case ExtraField::Amount:
      return p::amountField(row);
    case ExtraField::First:
      return p::firstField(row);
    case ExtraField::Last:
      return p::lastField(row);
    case ExtraField::Every:
      return p::everyField(row);
  }
  return p::amountField(row);
}

ExtraPayment rowOf(const screen::ScreenControl& c, int r) {
  return ExtraPayment{loan::Money::fromUnits(c.units(p::amountField(r))), static_cast<int>(c.units(p::firstField(r))),
                      static_cast<int>(c.units(p::lastField(r))), static_cast<int>(c.units(p::everyField(r)))};
}

// All four fields must be zero. A row with only a period typed is not blank, so it is checked
// instead of being silently dropped.
bool isBlank(const ExtraPayment& e) { return e.amount.units() == 0 && e.first == 0 && e.last == 0 && e.every == 0; }

// A blank step is once; with a last period it is every period, as "200@13-48" is.
ExtraPayment asPaid(ExtraPayment e) {
  // With first 13, last 48 and no step, every becomes 1. With no last period either, every stays
  // 0, which means a single payment.
  if (e.every == 0 && e.last != 0) e.every = 1;
  return e;
}

}  // namespace

// The pages follow the order of the ExtraFault values, so reordering them would show the wrong
// help: period 0, the third fault, gives 49 + 2 = 51.
int extraFaultPage(ExtraFault fault) { return kExtraFaultFirstPage + static_cast<int>(fault); }

std::vector<ExtraPayment> extraPaymentsOf(const Worksheet& sheet) {
  std::vector<ExtraPayment> out;
  for (int r = 1; r <= p::kRows; ++r) {
    const ExtraPayment e = rowOf(sheet.extraPayments, r);
    if (!isBlank(e)) out.push_back(asPaid(e));
  }
  return out;
}

std::optional<ExtraRowError> checkExtraPaymentRows(const Worksheet& sheet) {
  const ExtraLimits limits = extraLimitsOf(sheet);
  for (int r = 1; r <= p::kRows; ++r) {
    const ExtraPayment e = rowOf(sheet.extraPayments, r);
    if (isBlank(e)) continue;
    // Checked in the same completed form that extraPaymentsOf returns, so a missing step is
    // treated alike in both places.
    if (const auto refused = checkExtraPayment(asPaid(e), limits)) {
      return ExtraRowError{*refused, r, fieldOf(refused->field, r)};
    }
  }
  return std::nullopt;
}

std::string extraRowFieldName(ExtraField field) { return std::string(fieldName(field)); }

std::string extraRowErrorMessage(const Worksheet& sheet, const ExtraRowError& error) {
  std::string why = extraFaultText(error.refusal.fault, extraLimitsOf(sheet));
  // The lambda takes unsigned char because toupper is undefined for negative char values.
  std::transform(why.begin(), why.end(), why.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return "ROW " + std::to_string(error.row) + " " + std::string(fieldName(error.refusal.field)) + ": " + why;
}

// Zero in every field is what isBlank looks for, so the cleared rows are skipped by the checks.
void clearExtraPayments(Worksheet& sheet) {
  for (int n = 1; n <= p::kLastField; ++n) sheet.extraPayments.setUnits(n, 0);
}

bool showExtraPayments(Program& program, const std::optional<ExtraRowError>& refused) {
  namespace key = screen::key;
  Worksheet& sheet = program.sheet;
  screen::ScreenControl& control = sheet.extraPayments;
  sheet.help.screenCode = kScreenCode;
  // Shows the help page first, then sets the cursor mark and message for the next display of the
  // screen.
  const auto report = [&](const ExtraRowError& error) {
    control.currentField = error.field;
    showHelpPage(program, kScreenCode, extraFaultPage(error.refusal.fault));
    control.setCursorMark(error.field);
    control.setMessage(extraRowErrorMessage(sheet, error));
  };
  if (refused) report(*refused);
  else control.setCursorMark(1);
  for (;;) {
    sheet.help.screenCode = kScreenCode;
    const screen::KeyCode pressed = program.screens.show(screens::kKva001p, control);
    if (pressed == key::kF1) {
      showHelpPage(program, kScreenCode, control.currentField);
    } else if (pressed == key::kF2) {
      clearExtraPayments(sheet);
      control.setCursorMark(1);
    } else if (pressed == key::kEnd) {
      // The rows stay as typed and unchecked, so a later computation checks them again.
      return false;
    } else if (pressed == key::kEnter && control.currentField != p::kLastField) {
      control.currentField += 1;
    } else if (pressed == key::kEnter || pressed == key::kF3) {
      if (const auto error = checkExtraPaymentRows(sheet)) {
        report(*error);
        continue;
      }
      // Reached only when every row that holds anything has passed.
      return true;
    }
  }
}

// Valid rows pass without the screen appearing. Otherwise the answer is that of the screen: true
// once the rows are corrected, false on End.
bool ensureExtraPaymentsValid(Program& program) {
  const auto error = checkExtraPaymentRows(program.sheet);
  return !error || showExtraPayments(program, error);
}

}  // namespace kv::worksheet
