#include "loan_run.hpp"

#include "loan/loan_warnings.hpp"

#include "final_period.hpp"

#include "loan/extra_outcome.hpp"
#include "loan/request_fill.hpp"
#include "loan/settlement.hpp"

#include <algorithm>
#include <vector>

#include "figure_line.hpp"
#include "services/factor_file.hpp"

#include <cctype>

namespace kv::kvcalc {

using engine::finalPeriod;

namespace {

namespace rq = engine::request;

// The engine gave no result because a figure has more digits than its field: out of the settlement, which would
// otherwise take the cleared payment for the engine's own.
struct FigureRefused {
  engine::FigurePastItsField figure;
};

void stopOnFigurePastItsField(const EngineModules& modules) {
  for (const std::string& line : modules.console())
    if (auto figure = engine::figurePastItsField(line)) throw FigureRefused{std::move(*figure)};
}

std::int64_t paymentOf(ConstBytes request) { return read(request, rq::payment).units(); }

// The odd days the engine will find, so that they can be shown with the rate; both dates checked first.
Checked<std::int64_t> oddDaysOf(const LoanInput& loan, EngineModules& modules) {
  const AprInput& apr = loan.apr;
  // without a loan date the first period has no odd days, as the engine counts them
  if (!apr.loanDate.empty() && apr.firstPayment.empty()) {
    return InputError{loan.where("loan-date"), "needs --first-payment as well"};
  }
  if (apr.loanDate.empty()) return std::int64_t{0};
  const auto check = [&](const std::string& date, const char* option) -> std::optional<InputError> {
    if (modules.isValidDate(date)) return std::nullopt;
    if (!modules.dateServiceError().empty()) throw ModuleError(modules.dateServiceError());
    return InputError{option, "'" + date + "' is not a valid date MMDDYY"};
  };
  if (auto e = check(apr.loanDate, "--loan-date")) return *e;
  if (auto e = check(apr.firstPayment, "--first-payment")) return *e;
  const DayCount count = modules.daysBetween(apr.loanDate, apr.firstPayment);
  if (count.days < 0) return InputError{"--first-payment", "is before the loan date"};
  return count.days > 30 ? count.days - 30 : 0;
}

}  // namespace

Checked<LoanResult> computeLoan(LoanSheet& loan, EngineModules& modules) {
  const LoanInput& in = loan.input;
  const loan::LoanTerms& terms = loan.terms;
  LoanResult result;
  modules.takeConsole();  // a line left by the loan before is not this loan's
  if (in.apr.asked) {
    const auto odd = oddDaysOf(in, modules);
    if (!odd) return odd.error();
    result.oddDays = odd.value();
  }

  loan::fillRequest(terms, loan.sheet.request);
  result.enteredPayment = in.payment;
  result.calculatedPayment = in.payment;  // unless the engine's own differs
  // as on KVA001E, with --use-calculated in place of the user's choice
  const auto choose = [&] {
    result.calculatedPayment = paymentOf(loan.sheet.request);
    result.enteredPaymentUsed = !in.useCalculated;
    return in.useCalculated ? loan::PaymentChoice::Calculated : loan::PaymentChoice::Entered;
  };
  // With extra payments every call goes to the engine twice: with them, and the same record without them for
  // the comparison (the last call's twin is the loan's).
  // The outcome stays on the worksheet, where the report, the PDF and the chart find it as the program's do.
  loan::ExtraOutcome& extras = loan.sheet.extraOutcome;
  extras = loan::ExtraOutcome{};
  extras.extras = terms.extras;
  const loan::EngineEntry plain = [&](unsigned char* request) {
    modules.callEngine(request);
    stopOnFigurePastItsField(modules);
  };
  const loan::ExtrasEntry withExtras = [&](unsigned char* request, const std::vector<korvald1_extra>& paid,
                                           long long* rows) {
    if (!modules.callEngine(request, paid, rows)) {
      throw ModuleError("the engine KORVALD1 does not take extra payments (no KORVALD1_WITH_EXTRAS)");
    }
  };
  const loan::EngineEntry engine = loan::engineWithExtras(withExtras, plain, extras);
  loan::Money paymentAmount = terms.payment;
  loan::ComputeOutcome outcome;
  try {
    outcome = loan::settlePayment(loan.sheet.request, loan::loanTypeFields(terms.types).type(),
                                  loan::PaymentState{paymentAmount, loan.sheet.piMark}, engine, choose,
                                  loan::settlementCodes(terms));
  } catch (const FigureRefused& refused) {
    modules.takeConsole();  // told as the error, not again as a warning
    std::string name = refused.figure.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return InputError{in.where("amount"), "the " + name + " " + refused.figure.value +
                                              " does not fit its field (at most 9999999.99): the loan is too large "
                                              "for its rate and term"};
  }
  // the report shows the payment used as the program's Payment Amount does
  screen::setDecimal(loan.sheet.entry, worksheet::screens::kva001::kPayment, paymentAmount);
  if (outcome == loan::ComputeOutcome::NoPayment) {
    return InputError{in.where("amount"),
                      "the payment rounds to 0.00: too small an amount to be paid in cents at this rate and term"};
  }
  if (outcome == loan::ComputeOutcome::Refused) {
    // a factor file that is missing or damaged is the installation's fault, not the rate's
    const services::FactorFileCheck factors = services::checkFactorFile(modules.moduleDirectory());
    if (factors.state != services::FactorFileState::Usable) {
      const char* why = factors.state == services::FactorFileState::Damaged      ? " is damaged"
                        : factors.state == services::FactorFileState::Unreadable ? " cannot be read"
                                                                                 : " is missing";
      throw ModuleError("the factor file " + factors.path.string() + why);
    }
    return InputError{in.where("rate"), "the graduated-payment plan has no payment factors for this rate and term"};
  }
  result.finalPeriod = finalPeriod(ConstBytes(loan.sheet.request));
  if (extras.any()) {
    result.rowExtras = extras.rowExtras;
    const loan::ExtraSummary summary =
        loan::extraSummaryOf(ConstBytes(loan.sheet.request), terms.loanAmount.units(), extras);
    result.withoutExtra =
        WithoutExtra{summary.finalPeriodWithout, summary.totalInterestWithout, summary.totalPaidWithout};
  }
  std::string console;
  for (const std::string& line : modules.takeConsole()) {
    // the growing-equity line is told in plain words among the warnings
    if (line.find("EXCEEDED 12 CHANGES") == std::string::npos) result.warnings.push_back(line);
    console += line;
  }
  for (std::string& w : loan::loanWarnings(ConstBytes(loan.sheet.request), console)) result.warnings.push_back(w);
  return result;
}

}  // namespace kv::kvcalc
