#include "computation.hpp"

#include "extra_screen.hpp"
#include "help.hpp"
#include "loan_terms.hpp"
#include "loan_types.hpp"
#include "request_fill.hpp"
#include "screens/kva001e.hpp"

#include "term_screens.hpp"
#include "todays_terms.hpp"

#include "figure_line.hpp"
#include "loan/engine_terms.hpp"
#include "loan/escrow.hpp"
#include "loan/loan_estimate.hpp"
#include "loan/request_fill.hpp"
#include "loan/schedule_rows.hpp"
#include "loan/todays_summary.hpp"
#include "loan/loan_warnings.hpp"
#include "loader/module_loader.hpp"
#include "services/factor_file.hpp"

#include <cctype>

namespace kv::worksheet {

namespace {

namespace rq = engine::request;
using screen::ScreenControl;
namespace key = screen::key;

// A warning as the message line shows it: capitals, within its 80 columns.
std::string capitalWarning(std::string w) {
  for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (w.size() > 80) w.resize(80);
  return w;
}

// The help page that says why a loan whose payment rounds to 0.00 has no schedule.
constexpr int kNoPaymentPage = 20;

std::int64_t magnitude(std::int64_t units) { return units < 0 ? -units : units; }

std::int64_t paymentAmount(const Worksheet& sheet) { return sheet.entry.units(screens::kva001::kPayment); }

std::int64_t calculatedPayment(const Worksheet& sheet) { return read(ConstBytes(sheet.request), rq::payment).units(); }

// When the factor file is why a graduated plan got no payment, the entry screen says which file and why.
std::filesystem::path engineDirectory() {
  return loader::findModule("KORVALD1", loader::programModuleDirs()).parent_path();
}

void reportFactorFile(Worksheet& sheet, const std::optional<services::FileIdentity>& before) {
  const services::FactorFileCheck check = services::checkFactorFileSince(engineDirectory(), before);
  if (check.state == services::FactorFileState::Usable) return;
  const std::string_view lead = "FACTOR FILE ";
  const std::string_view why = check.state == services::FactorFileState::Damaged      ? " IS DAMAGED"
                               : check.state == services::FactorFileState::Unreadable ? " CANNOT BE READ"
                               : check.state == services::FactorFileState::Changed    ? " CHANGED: COMPUTE AGAIN"
                                                                                      : " IS MISSING";
  std::string file = check.path.string();
  const std::size_t room = screen::kMessageLength - lead.size() - why.size();
  if (file.size() > room) file = "..." + file.substr(file.size() - (room - 3));
  sheet.entry.setMessage(std::string(lead) + file + std::string(why));
}

// KVA001E until one of the two payments is chosen; no key leads back to the entry screen.
PaymentChoice confirmPayment(Program& program) {
  Worksheet& sheet = program.sheet;
  ScreenControl control(screens::kKva001e);
  using namespace screens::kva001e;
  for (;;) {
    control.setUnits(kCalculated, magnitude(calculatedPayment(sheet)));
    control.setUnits(kEntered, paymentAmount(sheet));
    control.setField(kMark, " ");
    sheet.piMark = ' ';
    const screen::KeyCode k = program.screens.show(screens::kKva001e, control);
    if (k == key::fieldExit(kMark)) {
      sheet.piMark = control.field(kMark)[0];
      if (sheet.piMark == 'X') return PaymentChoice::Entered;
    } else if (k == key::kEnter) {
      return PaymentChoice::Calculated;
    }
  }
}

// The engine gave no result because a figure has more digits than its field: out of the settlement, which would
// otherwise take the cleared payment for the engine's own.
struct FigureRefused {
  engine::FigurePastItsField figure;
};

// A refusal of today's terms: the help page of its field, then that screen with the cursor on it and the reason
// on its message line.
void refuseTodaysTerm(Program& program, const loan::TermRefusal& refused) {
  const TodaysField at = todaysFieldOf(refused.term);
  showHelpPage(program, at.screenCode, at.field);
  screen::ScreenControl& control = at.screenCode == 'O' ? program.sheet.propertyAndEscrow : program.sheet.cappedRates;
  control.currentField = at.field;
  control.setCursorMark(at.field);
  control.setMessage(refusalLine(refused));
  if (at.screenCode == 'O') showPropertyAndEscrow(program);
  else showCappedRates(program, false);
}

// The rate path, the insurance's end and the escrow, and the Loan Estimate's figures, onto the worksheet.
void keepTodaysFigures(Worksheet& sheet, const loan::LoanTerms& terms, const loan::EngineTerms& sent,
                       const EngineEntry& probe) {
  const ConstBytes computed(sheet.request);
  const auto schedule = loan::scheduleRowsOf(computed);
  const std::int64_t firstPayment = schedule.empty() ? 0 : schedule.front().payment;
  const std::int64_t firstPremium = schedule.empty() ? 0 : schedule.front().insurance;
  sheet.todaysSummary = loan::todaysSummaryLines(terms, sent, firstPayment, firstPremium);
  sheet.estimate = loan::loanEstimateOf(loan::estimateInputOf(terms, sent, computed, probe));
}

// A loan above the property's value, or an escrow many times the payment: told on the next screen's message line.
std::string todaysWarning(const loan::LoanTerms& terms, const loan::EngineTerms& sent, std::int64_t payment) {
  if (!sent.warnings.empty()) return capitalWarning(sent.warnings.front());
  if (auto w = loan::escrowWarning(loan::monthlyEscrowOf(terms.escrow), payment)) return capitalWarning(*w);
  return {};
}

}  // namespace

ComputeOutcome computeLoan(Program& program) {
  std::string console;
  Worksheet& sheet = program.sheet;
  const loan::Money entered = screen::decimalAt<loan::Money>(sheet.entry, screens::kva001::kPayment);
  // with extras every call is made twice: with them, and without them for the comparison
  ExtraOutcome& extras = sheet.extraOutcome;
  extras = ExtraOutcome{};
  extras.extras = extraPaymentsOf(sheet);
  const EngineEntry plain = [&console](unsigned char* request) {
    callEngineModule(request, console);
    if (auto figure = engine::figurePastItsField(console)) throw FigureRefused{std::move(*figure)};
  };
  const ExtrasEntry withExtras = [&console](unsigned char* request, const std::vector<korvald1_extra>& paid,
                                            long long* rows) {
    loan::callEngineModuleWithExtras(request, paid, rows, console);
  };
  ComputeOutcome outcome;
  try {
    outcome = computeLoan(program, engineWithExtras(withExtras, plain, extras), plain);
  } catch (const FigureRefused& refused) {
    // the loan stays as it was entered, the cursor on its amount
    screen::setDecimal(sheet.entry, screens::kva001::kPayment, entered);
    sheet.piMark = ' ';
    sheet.entry.setMessage("THE " + refused.figure.name + " " + refused.figure.value + " DOES NOT FIT ITS FIELD");
    sheet.entry.currentField = screens::kva001::kAmount;
    sheet.entry.setCursorMark(screens::kva001::kAmount);
    sheet.engineConsole.clear();
    extras = ExtraOutcome{};
    return ComputeOutcome::Refused;
  }
  // shown once, on the message line of the screen after the computation; the engine's own line goes first
  const std::string todays = std::move(program.sheet.engineConsole);
  program.sheet.engineConsole.clear();
  if (outcome == ComputeOutcome::Computed) {
    const std::vector<std::string> warnings = loan::loanWarnings(ConstBytes(sheet.request), console);
    // the growing-equity line is told in plain words instead
    if (!warnings.empty()) program.sheet.engineConsole = capitalWarning(warnings.front());
    else if (console.find("EXCEEDED 12 CHANGES") == std::string::npos) program.sheet.engineConsole = console;
    if (program.sheet.engineConsole.empty()) program.sheet.engineConsole = todays;
  }
  return outcome;
}

ComputeOutcome computeLoan(Program& program, const EngineEntry& engine) { return computeLoan(program, engine, engine); }

ComputeOutcome computeLoan(Program& program, const EngineEntry& engine, const EngineEntry& probe) {
  Worksheet& sheet = program.sheet;
  sheet.todaysSummary.clear();
  sheet.estimate.reset();
  ensureTermSetsComplete(program);
  // caps still refused were just shown with their reason and left with End: nothing is computed, as for dates
  if (checkCappedRatesOfSheet(sheet)) return ComputeOutcome::Refused;
  // today's terms go as the engine knows them: capped rates as step rows, the premium cut where the ratio ends it;
  // a loan without them goes as it is
  const loan::LoanTerms terms = loanTermsOf(sheet);
  auto engineTerms = loan::engineTermsOf(terms, probe);
  if (const auto* refused = std::get_if<loan::TermRefusal>(&engineTerms)) {
    refuseTodaysTerm(program, *refused);
    return ComputeOutcome::Refused;
  }
  const loan::EngineTerms& sent = std::get<loan::EngineTerms>(engineTerms);
  fillRequest(sheet, sent.terms);
  // a graduated plan's refusal is the rate's only if the factor file is the one there when the loan began
  const std::optional<services::FileIdentity> factorsBefore =
      loan::usesFactorFile(calculationTypesOf(sheet)) ? services::factorFileIdentity(engineDirectory()) : std::nullopt;
  const ComputeOutcome settled = settlePayment(
      sheet, engine, [&program] { return confirmPayment(program); }, loan::settlementCodes(sent.terms),
      loan::loanTypeFields(sent.terms.types).type());
  if (settled == ComputeOutcome::Computed) {
    keepTodaysFigures(sheet, terms, sent, probe);
    sheet.engineConsole = todaysWarning(terms, sent, paymentAmount(sheet));
    return ComputeOutcome::Computed;
  }
  if (settled == ComputeOutcome::NoPayment) {
    // as an entry error of the amount: its help page, then the cursor on it
    sheet.help = HelpContext{'X', kNoPaymentPage};
    showHelpPage(program, 'X', kNoPaymentPage);
    sheet.entry.currentField = screens::kva001::kAmount;
    sheet.entry.setCursorMark(screens::kva001::kAmount);
    return ComputeOutcome::NoPayment;
  }
  sheet.help = HelpContext{'X', 1};
  showHelpPage(program, 'X', 1);
  reportFactorFile(sheet, factorsBefore);
  // the current field becomes 6 (Term in months) while the cursor goes to Note Interest Rate
  sheet.entry.currentField = screens::kva001::kTerm;
  sheet.entry.setCursorMark(screens::kva001::kRate);
  return ComputeOutcome::Refused;
}

ComputeOutcome settlePayment(Worksheet& sheet, const EngineEntry& engine, const PaymentChooser& choose,
                             SettlementCodes codes) {
  return settlePayment(sheet, engine, choose, codes, loanTypeFields(sheet).type());
}

ComputeOutcome settlePayment(Worksheet& sheet, const EngineEntry& engine, const PaymentChooser& choose,
                             SettlementCodes codes, engine::LoanType type) {
  ScreenControl& entry = sheet.entry;
  loan::Money amount = screen::decimalAt<loan::Money>(entry, screens::kva001::kPayment);
  // Payment Amount as the settlement left it, also when a call throws
  struct WriteBack {
    ScreenControl& entry;
    const loan::Money& amount;
    ~WriteBack() { screen::setDecimal(entry, screens::kva001::kPayment, amount); }
  } writeBack{entry, amount};
  return loan::settlePayment(Bytes(sheet.request), type, loan::PaymentState{amount, sheet.piMark}, engine, choose,
                             codes);
}

}  // namespace kv::worksheet
