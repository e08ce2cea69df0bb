#include "loan/loan_run.hpp"

#include "loan/compute_loan.hpp"
#include "loan/loan_estimate.hpp"

#include <cctype>

namespace kv::loan {

namespace {

// The odd days the engine will find, so that they can be shown with the rate; both dates checked first.
Checked<std::int64_t> oddDaysOf(const GivenLoan& loan, EngineModules& modules) {
  const LoanDates& dates = loan.terms.dates;
  // without a loan date the first period has no odd days, as the engine counts them
  if (dates.loanDate != "000000" && dates.firstPaymentDate == "000000") {
    return InputError{loan.where("loan-date"), "needs --first-payment as well"};
  }
  if (dates.loanDate == "000000") return std::int64_t{0};
  const auto check = [&](const std::string& date, const char* option) -> std::optional<InputError> {
    if (modules.isValidDate(date)) return std::nullopt;
    if (!modules.dateServiceError().empty()) throw ModuleError(modules.dateServiceError());
    return InputError{option, "'" + date + "' is not a valid date MMDDYY"};
  };
  if (auto e = check(dates.loanDate, "--loan-date")) return *e;
  if (auto e = check(dates.firstPaymentDate, "--first-payment")) return *e;
  const DayCount count = modules.daysBetween(dates.loanDate, dates.firstPaymentDate);
  if (count.days < 0) return InputError{"--first-payment", "is before the loan date"};
  return count.days > 30 ? count.days - 30 : 0;
}

}  // namespace

Checked<Results> runLoan(const GivenLoan& in, LoanRecord& record, EngineModules& modules) {
  const LoanTerms& terms = in.terms;
  modules.takeConsole();  // a line left by the loan before is not this loan's
  std::optional<std::int64_t> oddDays;
  if (terms.aprAsked) {
    const auto odd = oddDaysOf(in, modules);
    if (!odd) return odd.error();
    oddDays = odd.value();
  }
  const EngineCalls engine{
      .plain = [&](unsigned char* request) { modules.callEngine(request); },
      .withExtras =
          [&](unsigned char* request, const std::vector<korvald1_extra>& paid, long long* rows) {
            if (!modules.callEngine(request, paid, rows)) {
              throw ModuleError("the engine KORVALD1 does not take extra payments (no KORVALD1_WITH_EXTRAS)");
            }
          },
      .console = [&] { return modules.console(); },
      .takeConsole = [&] { return modules.takeConsole(); },
      .moduleDirectory = [&] { return modules.moduleDirectory(); },
  };
  // the extras' outcome stays beside the record, where a loan's outcome and a loan file find it
  const Computation c = computeLoan(terms, record.request, record.piMark, engine, fixedChoice(terms));
  record.extras = c.extras;
  if (c.end == ComputationEnd::TermRefused) {
    const bool indexValues = c.termRefusal->term == "index-path" && in.indexPathFile.empty();
    return InputError{in.where(indexValues ? "index-at" : c.termRefusal->term), c.termRefusal->reason};
  }
  if (c.end == ComputationEnd::FigureRefused) {
    modules.takeConsole();  // told as the error, not again as a warning
    std::string name = c.figure->name;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return InputError{in.where("amount"), "the " + name + " " + c.figure->value +
                                              " does not fit its field (at most 9999999.99): the loan is too large "
                                              "for its rate and term"};
  }
  if (c.end == ComputationEnd::NoPayment) {
    return InputError{in.where("amount"),
                      "the payment rounds to 0.00: too small an amount to be paid in cents at this rate and term"};
  }
  if (c.end == ComputationEnd::NoFactors) {
    // a factor file that is missing or damaged is the installation's fault, not the rate's
    const services::FactorFileCheck& factors = c.factorFile;
    if (factors.state != services::FactorFileState::Usable) {
      const char* why = factors.state == services::FactorFileState::Damaged      ? " is damaged"
                        : factors.state == services::FactorFileState::Unreadable ? " cannot be read"
                        : factors.state == services::FactorFileState::Changed ? " changed while the loan was computed"
                                                                              : " is missing";
      throw ModuleError("the factor file " + factors.path.string() + why);
    }
    return InputError{in.where("rate"), "the graduated-payment plan has no payment factors for this rate and term"};
  }
  Results results = resultsOf(terms, ConstBytes(record.request), c, modules.takeConsole(), in.scheduleRows);
  results.oddDays = oddDays;
  if (in.loanEstimate) {
    results.estimate = loanEstimateOf(estimateInputOf(terms, c.sent, ConstBytes(record.request), engine.plain));
    modules.takeConsole();
  }
  return results;
}

}  // namespace kv::loan
