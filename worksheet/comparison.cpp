/*
 * Fills and shows the loan comparison, in which a filled slot holds either a loan's computed
 * outcome or the reason it was refused. A loan comes from the worksheet or from a loan file, and
 * both go through comparedLoanOf, which checks and computes a copy of the worksheet and turns a
 * refusal into a term and a reason. The screen's loop compares the slots afresh before each
 * display, then acts on one key. The slots are kept in the worksheet, so they outlast the screen
 * object, which keeps only the view and message flags.
 */
#include "comparison.hpp"

#include "comparison_report.hpp"
#include "computation.hpp"
#include "extra_screen.hpp"
#include "help.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "loan_terms.hpp"
#include "print_window.hpp"
#include "refinance_screen.hpp"
#include "request_fill.hpp"
#include "screens/kva001l.hpp"
#include "screens/kva001w.hpp"
#include "term_screens.hpp"
#include "todays_terms.hpp"

#include "loan/check_loan.hpp"
#include "loan/loan_outcome.hpp"
#include "loan/term_table.hpp"

#include <array>
#include <cctype>

namespace kv::worksheet {

namespace {

namespace l = screens::kva001l;
namespace key = screen::key;
using loan::SlotError;

// The term a check refuses, as its screen names it: the entry screen's labels, a step term with its row, any
// other by its name in the term table.
std::string termName(loan::Term term, int row) {
  using loan::Term;
  // Used by the step terms alone: the rate in row 3 is named "STEP RATE OF ROW 3".
  const std::string ofRow = " OF ROW " + std::to_string(row);
  switch (term) {
    case Term::TermMonths:
      return "Term in months";
    case Term::BalloonMonths:
      return "Balloon Term";
    case Term::NoteRate:
      return "Note Interest Rate";
    case Term::LoanAmount:
      return "Loan Amount";
    case Term::Types:
      return "Calculation Type";
    case Term::StepRate:
      return "STEP RATE" + ofRow;
    case Term::StepRateMonths:
      return "TERM" + ofRow;
    case Term::StepAmortMonths:
      return "AMORT BASIS" + ofRow;
    case Term::StepBasis:
      return "O/R" + ofRow;
    default:
      break;
  }
  // A table name is put in capitals with its hyphens as spaces, so one spelled "first-date" would
  // read "FIRST DATE"; a term that is not in the table reads "THE LOAN".
  const loan::TermRow* r = loan::termRowOf(term);
  std::string name = r != nullptr ? std::string(r->name) : std::string("THE LOAN");
  for (char& ch : name) ch = ch == '-' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

std::string refusalWords(const loan::TermError& error) {
  using loan::Refusal;
  switch (error.why) {
    // These two reasons are worded by the term they concern, so they leave the switch for the
    // lines below it.
    case Refusal::Missing:
    case Refusal::OutOfRange:
      break;
    case Refusal::PastTerm:
      return "comes after the end of the term";
    case Refusal::NotNoteRate:
      return "the last step's rate must be the note interest rate";
    case Refusal::NotAccepted:
      return "this combination is not accepted";
    case Refusal::NotADate:
      return "is not a date";
    case Refusal::BeforeLoanDate:
      return "is before the loan date";
    case Refusal::NotBelowLoanAmount:
      return "must be less than the loan amount";
  }
  const loan::TermRow* r = loan::termRowOf(error.term);
  // The table's own wording stands only for an error that names no row; a step row falls through
  // to the wordings below.
  if (r != nullptr && !r->refusal.empty() && error.row == 0) return std::string(r->refusal);
  if (error.term == loan::Term::StepBasis) return "must be O or R";
  return error.why == Refusal::OutOfRange ? "must be from 1 to 360" : "must not be zero";
}

SlotError slotError(const loan::TermError& error) {
  return SlotError{termName(error.term, error.row), refusalWords(error)};
}

// The loan's checks in every front's order, on the terms as they stand: the term screens are not shown, so a
// term set's refusal is the slot's and the worksheet is left as it was.
std::optional<SlotError> firstRefusal(Worksheet& sheet) {
  // The steps below write to the sheet they are given, so comparedLoanOf passes its own copy.
  // Buydown and step-rate loans share the variable terms, which are therefore cleared only when
  // neither type is ticked.
  const loan::CalculationTypes types = calculationTypesOf(sheet);
  // the term sets of types not ticked are cleared, as the due term screens leave them
  if (!types.ticked(box::kBuydown) && !types.ticked(box::kStepRate)) clearVariableTerms(sheet);
  if (!types.ticked(box::kEqual)) clearEqualTerms(sheet);
  if (!types.ticked(box::kAdjustable)) clearAdjustableTerms(sheet);
  // Taken after the clearing, so a term left over from a type no longer ticked cannot get the loan
  // refused.
  loan::LoanTerms terms = loanTermsOf(sheet);
  if (const auto e = loan::checkLoan(terms)) return slotError(*e);
  // the defaults the adjustable-rate screen puts on its fields once its checks pass
  if (types.ticked(box::kAdjustable) && !terms.cappedRates) applyAdjustableDefaults(sheet);
  // Has to follow the defaults, so that it judges the fields as they were just filled in.
  if (const auto e = checkCappedRatesOfSheet(sheet)) {
    std::string term = e->term;
    for (char& ch : term) ch = ch == '-' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return SlotError{term, e->reason};
  }
  // a set the computation would show again as incomplete: its screen is not shown here, so it is the slot's
  if (const auto e = incompleteTermSet(sheet)) return slotError(*e);
  // Reached only when the checks above have passed; whichever row fails, the slot names the rows
  // as one term and leaves the details to the message.
  if (const auto e = checkExtraPaymentRows(sheet)) return SlotError{"EXTRA PAYMENTS", extraRowErrorMessage(sheet, *e)};
  return std::nullopt;
}

std::string trimmed(std::string_view s) {
  // Strips spaces only: "  AB " gives "AB". Text that is all spaces has no first character to cut
  // from and gives an empty string.
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The worksheet's loan is named by its first description line.
std::string worksheetLoanName(const Worksheet& sheet) {
  const std::string line = trimmed(sheet.entry.field(screens::kva001::kDescription1));
  return line.empty() ? "THIS LOAN" : line;
}

int slotUnderCursor(const screen::ScreenControl& c) {
  // The field number itself is returned as the slot, which is right only while fileField(k) equals
  // k. A cursor outside the file fields counts as slot 1.
  return c.currentField >= l::fileField(1) && c.currentField <= l::fileField(l::kSlots) ? c.currentField : 1;
}

void fillScreen(screen::ScreenControl& c, const SlotComparison& comparison, bool against) {
  for (int k = 1; k <= l::kSlots; ++k) {
    // Slots and lines count from 1 on the screen and from 0 in the arrays.
    const auto& column = comparison.columns[static_cast<std::size_t>(k - 1)];
    std::vector<std::string> cells;
    // An empty slot leaves `cells` and the name empty, so each of its fields is still written,
    // without text, and a loan emptied from the slot does not linger on the screen.
    if (column)
      cells = against ? againstCells(*column, k == comparison.base) : loanCells(*column, k == comparison.base);
    std::string name = column ? column->name : std::string();
    for (char& ch : name) {
      if (ch < ' ' || ch > '~') ch = '?';
    }
    // Cut before it is padded, because the padding below only widens text and lets a longer one
    // through.
    if (name.size() > static_cast<std::size_t>(l::kNameLength)) name.resize(static_cast<std::size_t>(l::kNameLength));
    const auto right = [](const std::string& s) {
      const auto width = static_cast<std::size_t>(l::kCellWidth);
      return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
    };
    c.setField(l::nameField(k), right(name));
    for (int line = 1; line <= l::kFigureLines; ++line) {
      const auto at = static_cast<std::size_t>(line - 1);
      c.setField(l::cellField(line, k), at < cells.size() ? right(cells[at]) : std::string());
    }
  }
}

std::string capitals(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// Runs the comparison from its first display to the key that leaves it. It holds references to the
// program and its worksheet, so both must outlive it.
class ComparisonScreen {
 public:
  explicit ComparisonScreen(Program& program)
      : program_(program), sheet_(program.sheet), c_(program.sheet.comparisonScreen) {}

  void run() {
    for (;;) {
      // Compared anew on each pass, because the last key may have filled or emptied a slot.
      const SlotComparison comparison = compareSlots(sheet_.comparison);
      fillScreen(c_, comparison, against_);
      // A refused comparison speaks up only when the last key left no message of its own. The flag
      // is cleared right after, so a key's message holds off the refusal for one display.
      if (!said_ && comparison.refused) c_.setMessage(capitals(*comparison.refused));
      said_ = false;
      sheet_.help.screenCode = 'L';
      const screen::KeyCode pressed =
          program_.screens.show(against_ ? screens::kKva001lAgainst : screens::kKva001l, c_);
      const int slot = slotUnderCursor(c_);
      switch (pressed) {
        case key::kF1:
          showHelpPage(program_, 'L', slot);
          break;
        case key::kF2:
          sheet_.comparison[static_cast<std::size_t>(slot - 1)] = ComparisonSlot{};
          c_.setField(l::fileField(slot), "");
          say("SLOT " + std::to_string(slot) + " IS EMPTY");
          break;
        case key::kF3:
          // The worksheet goes in by value, so computing it for the slot leaves the loan being
          // entered as it is.
          put(slot, comparedLoanOf(program_, sheet_, worksheetLoanName(sheet_)));
          c_.setField(l::fileField(slot), "");
          break;
        case key::kEnter:
          retrieve(slot);
          break;
        case key::kPageDown:
          // The first Page Down turns to the second view and the next one goes on to the refinance
          // screen; when that returns true, the comparison is left as well.
          if (against_ && showRefinanceAndSolve(program_)) return;
          against_ = true;
          break;
        case key::kPageUp:
          against_ = false;
          break;
        case key::kF4:
          // Prints the comparison made for this display, so the print matches the slots on the
          // screen.
          print(comparison);
          break;
        case key::kEnd:
        case key::kF9:
          return;
        default:
          c_.messageCode = screen::message::kUnsupportedKey;
          // Set by hand because this message is given by its code and not through say(); otherwise
          // a refused comparison would write over it.
          said_ = true;
      }
    }
  }

 private:
  void say(const std::string& message) {
    c_.setMessage(message);
    said_ = true;
  }

  // Stores a loan, refused or not, and marks the next slot's file field for the cursor, so several
  // slots can be filled in a row; from the last slot the mark is not moved.
  void put(int slot, loan::ComparedLoan loan) {
    // Looked up before the loan is moved into its slot, since a moved-from loan can no longer be
    // relied on.
    const bool refused = std::holds_alternative<SlotError>(loan.loan);
    sheet_.comparison[static_cast<std::size_t>(slot - 1)].loan = std::move(loan);
    if (refused) say("SLOT " + std::to_string(slot) + ": THE LOAN IS REFUSED, ITS SLOT SAYS WHY");
    if (slot < l::kSlots) c_.setCursorMark(l::fileField(slot + 1));
  }

  void retrieve(int slot) {
    const std::string typed = trimmed(c_.field(l::fileField(slot)));
    if (typed.empty()) {
      say("TYPE A LOAN FILE'S NAME AND PRESS ENTER, OR F3 FOR THE WORKSHEET'S LOAN");
      return;
    }
    const std::optional<std::string> fileName = loanFileName(c_.field(l::fileField(slot)));
    if (!fileName) {
      say("A LOAN FILE'S NAME IS 1 TO 8 LETTERS OR DIGITS");
      return;
    }
    LoanFile file;
    // Each outcome but Ok returns before the slot is touched, so a failed read keeps the loan that
    // was there.
    switch (readLoanFile(*fileName, file)) {
      case LoanFileRead::Ok:
        break;
      case LoanFileRead::NotFound:
        say("REQUESTED FILE WAS NOT FOUND: " + *fileName);
        return;
      case LoanFileRead::InvalidData:
        say("REQUESTED FILE CONTAINS INVALID DATA: " + *fileName);
        return;
      case LoanFileRead::NotRegular:
      case LoanFileRead::Unreadable:
        say("REQUESTED FILE CANNOT BE READ: " + *fileName);
        return;
    }
    // the file's loan on a copy of the worksheet, as a retrieve puts it there: the EQUAL terms are the sheet's
    Worksheet copy = sheet_;
    applyLoanFile(copy, file);
    // The name without its ending: "HOUSE.KV$" gives "HOUSE".
    const std::string base = fileName->substr(0, fileName->find('.'));
    c_.setField(l::fileField(slot), base);
    put(slot, comparedLoanOf(program_, std::move(copy), base));
  }

  void print(const SlotComparison& comparison) {
    if (comparison.refused) {
      say(capitals(*comparison.refused));
      return;
    }
    const std::optional<PrintChoice> choice = askWhereToPrint(program_, screens::kKva001wComparison);
    // Leaving the print window without a choice prints nothing and gives no message.
    if (!choice) return;
    say(printComparison(comparison, program_.settings, *choice, readClock()));
  }

  Program& program_;
  Worksheet& sheet_;
  screen::ScreenControl& c_;
  bool against_ = false;
  bool said_ = false;  // a message of the last key stands for the next display
};

}  // namespace

// Takes the sheet by value because the checks, the defaults and the computation all write to it.
loan::ComparedLoan comparedLoanOf(Program& program, Worksheet sheet, std::string name) {
  if (auto refused = firstRefusal(sheet)) return loan::ComparedLoan{std::move(name), std::move(*refused)};
  // Emptied so that any text found on the line afterwards comes from this computation and was not
  // carried in with the copy.
  sheet.entry.setMessage("");
  // A second Program round the copy, with the same screens, help file and settings, so that
  // computeLoan puts its request and messages on the copy.
  Program onCopy{program.screens, sheet, program.helpFile, program.settings};
  switch (computeLoan(onCopy)) {
    case ComputeOutcome::Computed:
      return loan::ComparedLoan{std::move(name),
                                loan::loanOutcomeOf(ConstBytes(sheet.request), loanTermsOf(sheet), sheet.extraOutcome)};
    case ComputeOutcome::NoPayment:
      return loan::ComparedLoan{std::move(name), SlotError{"Loan Amount", "the payment rounds to 0.00"}};
    case ComputeOutcome::Refused:
      break;
  }
  // a figure past its field, or the factor file, says so on the copy's message line
  const std::string said = trimmed(sheet.entry.messageText);
  // A refusal that left no text gets a fixed reason here, so that the slot still says why.
  if (said.empty()) return loan::ComparedLoan{std::move(name), SlotError{"Note Interest Rate", "no graduated payment"}};
  // Which term is blamed rests on the wording of the message alone, so rewording it where it is
  // written would shift the blame from the loan amount to the note rate.
  const bool figure = said.find("DOES NOT FIT ITS FIELD") != std::string::npos;
  return loan::ComparedLoan{std::move(name), SlotError{figure ? "Loan Amount" : "Note Interest Rate", said}};
}

void showComparison(Program& program) { ComparisonScreen(program).run(); }

}  // namespace kv::worksheet
