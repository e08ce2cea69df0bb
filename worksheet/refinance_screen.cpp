/*
 * Runs the refinancing screen as a loop: each pass reads the payments made, recomputes the page
 * from the comparison's slots, fills the screen's fields, shows it and acts on the key.
 * refinancePage turns loan::refinance results into text cells, which the screen and the print
 * share. Enter starts a solve on the worksheet's own terms, independent of the slots; its lines
 * stay in a local until the next Enter or until the screen is left. Messages from a key go before
 * the page's own.
 */
#include "refinance_screen.hpp"

#include "comparison_report.hpp"
#include "help.hpp"
#include "loan_terms.hpp"
#include "print_window.hpp"
#include "refinance_report.hpp"
#include "screens/kva001w.hpp"
#include "screens/kva001r.hpp"

#include "loan/disclosure.hpp"
#include "loan/engine_call.hpp"
#include "loan/loan_dates.hpp"
#include "loan/refinance.hpp"

#include <array>
#include <cctype>
#include <variant>

namespace kv::worksheet {

namespace {

namespace r = screens::kva001r;
namespace l = screens::kva001l;
namespace key = screen::key;

// Only a gain gets its sign here; zero stays bare and a negative amount is left to cellMoney.
std::string signedMoney(std::int64_t cents) { return (cents > 0 ? "+" : "") + cellMoney(cents); }

// Three forms: "NEVER" without a break-even, the period and its date when a date is known,
// otherwise the period alone, as "PERIOD 14".
std::string breakEven(const loan::Refinancing& f) {
  if (!f.breakEven) return "NEVER";
  const std::string period = std::to_string(*f.breakEven);
  return f.breakEvenDate ? period + " " + loan::shortDate(*f.breakEvenDate) : "PERIOD " + period;
}

// The ten entries stand in the order of r::kLabels, which the screen and the report pair with them
// by position. Figures that only a new loan has, such as costs and savings, are empty strings so
// that the later entries keep their lines.
std::vector<std::string> existingCells(const loan::Refinancing& f) {
  return {cellMoney(f.balance),
          std::to_string(f.periodsLeft),
          cellMoney(f.existingPayment),
          "",
          "",
          "",
          cellMoney(f.existingInterest),
          "",
          cellMoney(f.existingPaid),
          ""};
}

// Same order as existingCells; the balance is blank because it belongs to the existing loan only.
std::vector<std::string> newCells(const loan::Refinancing& f) {
  return {"",
          std::to_string(f.newPeriods),
          cellMoney(f.newPayment),
          signedMoney(f.monthlySaving),
          cellMoney(f.costs),
          breakEven(f),
          cellMoney(f.newInterest),
          signedMoney(f.interestSaved),
          cellMoney(f.newPaid),
          signedMoney(f.savedInAll)};
}

// Text wider than the cell is returned whole, not cut.
std::string right(const std::string& s) {
  const auto width = static_cast<std::size_t>(l::kCellWidth);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

std::string capitals(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The page's names and cells on the screen, in KVA001L's columns.
void fillRefinancing(screen::ScreenControl& c, const RefinancePage& page) {
  for (int k = 1; k <= l::kSlots; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    c.setField(r::nameField(k), right(page.names[at]));
    for (int line = 1; line <= r::kLines; ++line) {
      const auto n = static_cast<std::size_t>(line - 1);
      // Lines past the end of a slot's cells are blanked, since the screen control outlives this
      // call and would otherwise keep figures from an earlier pass.
      c.setField(r::cellField(line, k), n < page.cells[at].size() ? right(page.cells[at][n]) : std::string());
    }
  }
}

// Only the capitals A, T and R choose a solve; a blank or anything else gives nothing, which the
// Enter key treats as not filled in.
std::optional<loan::Solve> solveOf(char what) {
  switch (what) {
    case 'A':
      return loan::Solve::Amount;
    case 'T':
      return loan::Solve::Term;
    case 'R':
      return loan::Solve::NoteRate;
    default:
      return std::nullopt;
  }
}

std::string solvedFigure(loan::Solve what, std::int64_t value) {
  switch (what) {
    case loan::Solve::Amount:
      return loan::moneyText(value);
    case loan::Solve::Term:
      return std::to_string(value) + " MONTHS";
    case loan::Solve::NoteRate:
      break;
  }
  return loan::rateText(value) + " %";
}

// The cents are read only for the kind Payment; the other kinds are told in words or as 0.00.
std::string probedText(const loan::ProbedPayment& p) {
  switch (p.kind) {
    case loan::ProbedPayment::Kind::Payment:
      return loan::moneyText(p.cents);
    case loan::ProbedPayment::Kind::NoPayment:
      return "0.00";
    case loan::ProbedPayment::Kind::PastItsField:
      return "MORE THAN ITS FIELD HOLDS";
    case loan::ProbedPayment::Kind::Refused:
      break;
  }
  return "NOTHING (THE LOAN IS REFUSED)";
}

std::string padded(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}

// F4: the page where the print window says; nothing to print is said as the page says it.
std::string print(Program& program, const RefinancePage& page, int reached, const std::vector<std::string>& answer) {
  // A page without a computed loan can still be printed when there is an answer. An empty result,
  // as when no choice comes back from the window, means no message.
  if (!page.existing && answer.empty()) return page.said;
  const std::optional<PrintChoice> choice = askWhereToPrint(program, screens::kKva001wRefinance);
  if (!choice) return {};
  return printRefinancing(page, reached, answer, program.settings, *choice, readClock());
}

}  // namespace

// The slots are walked once, in order. With slot 1 refused and slots 2 and 4 computed, slot 2
// becomes the existing loan, slot 4 the new one, and slot 1 shows its refusal. `existing` points
// into `slots`, so no loan is copied. When several refinancings are refused, `said` keeps the last
// reason.
RefinancePage refinancePage(const ComparisonSlots& slots, int reached) {
  RefinancePage page;
  const loan::LoanOutcome* existing = nullptr;
  int existingSlot = 0;
  for (int k = 1; k <= l::kSlots; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    const auto& slot = slots[at].loan;
    if (!slot) continue;
    std::string name = slot->name;
    for (char& ch : name) {
      // Anything outside printable ASCII becomes "?", byte by byte, so a character of two bytes
      // shows as two.
      if (ch < ' ' || ch > '~') ch = '?';
    }
    if (name.size() > static_cast<std::size_t>(l::kNameLength)) name.resize(static_cast<std::size_t>(l::kNameLength));
    page.names[at] = name;
    if (const auto* error = std::get_if<loan::SlotError>(&slot->loan)) {
      page.cells[at] = refusedCells(*error, r::kLabels.size());
      continue;
    }
    const loan::LoanOutcome& loan = std::get<loan::LoanOutcome>(slot->loan);
    if (existing == nullptr) {
      existing = &loan;
      existingSlot = k;
      continue;
    }
    const auto refinanced = loan::refinance(loan::ExistingLoan{*existing, reached}, loan);
    if (const auto* refused = std::get_if<loan::RefinancingRefused>(&refinanced)) {
      page.said = capitals(refused->reason);
      continue;
    }
    page.cells[at] = newCells(std::get<loan::Refinancing>(refinanced));
  }
  if (existing == nullptr) {
    page.said = "PUT THE LOAN TO REFINANCE IN A SLOT, AND THE NEW LOANS IN THE OTHERS";
    return page;
  }
  page.existing = true;
  // The existing loan is refinanced with itself to get its balance and remaining figures, so its
  // column is filled even when no other slot has a loan. A refusal here replaces what the loop
  // left in `said`.
  const auto alone = loan::refinance(loan::ExistingLoan{*existing, reached}, *existing);
  if (const auto* f = std::get_if<loan::Refinancing>(&alone)) {
    page.cells[static_cast<std::size_t>(existingSlot - 1)] = existingCells(*f);
  } else {
    page.said = capitals(std::get<loan::RefinancingRefused>(alone).reason);
  }
  return page;
}

loan::Solution solveWorksheetLoan(const Worksheet& sheet, loan::Solve what, std::int64_t payment) {
  loan::LoanTerms terms = loanTermsOf(sheet);
  if (what == loan::Solve::Amount && terms.loanAmount.units() == 0)
    terms.loanAmount = loan::Money::fromUnits(999999999);
  if (what == loan::Solve::Term && terms.termMonths.units() == 0) terms.termMonths = loan::Months::fromUnits(360);
  if (what == loan::Solve::NoteRate && terms.noteRate.units() == 0) terms.noteRate = loan::Rate::fromUnits(1);
  // The solver gets its trial payments through this function, which runs each request through the
  // engine module.
  const loan::PaymentOf payments = loan::enginePayments(
      [](unsigned char* request, std::string& console) { loan::callEngineModule(request, console); });
  return loan::solveForPayment(terms, what, payment, payments);
}

std::vector<std::string> solutionLines(const loan::Solution& s, std::int64_t payment) {
  const std::string of = " FOR A PAYMENT OF " + loan::moneyText(payment) + ":";
  if (!s.found) {
    std::vector<std::string> lines{"NOTHING FITS A PAYMENT OF " + loan::moneyText(payment) + ":"};
    std::string rest = s.reason;
    while (!rest.empty() && lines.size() < static_cast<std::size_t>(r::kAnswerLines)) {
      // Two columns go to the indent. The search for a blank starts at `cut` itself, so a word
      // ending right at the edge stays: with room for 11, "THE TERM IS TOO LONG" breaks after
      // "IS", with room for 10 after "TERM". A word longer than the room is split, and what does
      // not fit in r::kAnswerLines is dropped.
      std::size_t cut = std::min(rest.size(), static_cast<std::size_t>(r::kAnswerWidth - 2));
      if (cut < rest.size()) {
        const std::size_t blank = rest.rfind(' ', cut);
        if (blank != std::string::npos && blank > 0) cut = blank;
      }
      lines.push_back("  " + rest.substr(0, cut));
      rest.erase(0, cut);
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    }
    return lines;
  }
  const char* what = s.what == loan::Solve::Amount ? "THE LARGEST AMOUNT"
                     : s.what == loan::Solve::Term ? "THE SHORTEST TERM"
                                                   : "THE HIGHEST RATE";
  const char* step = s.what == loan::Solve::Amount ? "A CENT MORE"
                     : s.what == loan::Solve::Term ? "A MONTH LESS"
                                                   : "0.001 % MORE";
  // Padding the figure to 24 columns puts "PAYS" under "PAYS" in the next line, so the two
  // payments can be compared.
  std::vector<std::string> lines{
      std::string(what) + of, padded("  " + solvedFigure(s.what, s.value), 24) + "PAYS " + loan::moneyText(s.payment)};
  // `beyond` is empty when there is no further step to try; the third line then says so instead of
  // showing a payment.
  if (s.beyond) {
    lines.push_back(padded("  " + solvedFigure(s.what, *s.beyond), 24) + "PAYS " + probedText(s.beyondPayment) + "  (" +
                    step + ")");
  } else {
    lines.emplace_back("  (THE LARGEST FIGURE THE TERM TAKES)");
  }
  return lines;
}

bool showRefinanceAndSolve(Program& program) {
  Worksheet& sheet = program.sheet;
  screen::ScreenControl& c = sheet.refinanceScreen;
  std::vector<std::string> answer;
  std::string said;
  c.setCursorMark(r::kReached);
  for (;;) {
    // Read again on every pass, so a changed count of payments takes effect after whichever key
    // brings the loop round.
    const int reached = static_cast<int>(c.units(r::kReached));
    const RefinancePage page = refinancePage(sheet.comparison, reached);
    fillRefinancing(c, page);
    const std::string& refinancing = page.said;
    for (int n = 1; n <= r::kAnswerLines; ++n) {
      const auto at = static_cast<std::size_t>(n - 1);
      c.setField(r::answerField(n), at < answer.size() ? answer[at] : std::string());
    }
    // What the last key had to say comes first. The page's own message is set only while no
    // message code is pending, so it does not cover the one for an unsupported key.
    if (!said.empty()) {
      c.setMessage(said);
    } else if (!refinancing.empty() && c.messageCode == screen::message::kNone) {
      c.setMessage(refinancing);
    }
    said.clear();
    sheet.help.screenCode = 'R';
    const screen::KeyCode pressed = program.screens.show(screens::kKva001r, c);
    switch (pressed) {
      case key::kF1:
        // Outside the fields from r::kReached to r::kPayment the help opens at 1.
        showHelpPage(program, 'R', c.currentField >= r::kReached && c.currentField <= r::kPayment ? c.currentField : 1);
        break;
      case key::kEnter: {
        answer.clear();
        const std::optional<loan::Solve> what = solveOf(c.field(r::kSolveFor).front());
        const std::int64_t payment = c.units(r::kPayment);
        // Both fields are needed for a solve. With just one of them the message asks for the rest;
        // with neither, Enter only clears the old answer and recomputes the page.
        if (what && payment > 0) {
          answer = solutionLines(solveWorksheetLoan(sheet, *what, payment), payment);
        } else if (what || payment > 0) {
          said = "FOR WHAT A PAYMENT CAN BUY: A, T OR R, AND THE PAYMENT";
        }
        break;
      }
      case key::kF4:
        // The page and count passed on are those taken before the key, the same ones that filled
        // the screen.
        said = print(program, page, reached, answer);
        break;
      case key::kPageUp:
        return false;
      case key::kEnd:
      case key::kF9:
        return true;
      default:
        c.messageCode = screen::message::kUnsupportedKey;
    }
  }
}

}  // namespace kv::worksheet
