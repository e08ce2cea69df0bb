#include "loan_run.hpp"

#include "final_period.hpp"
#include "request_fill.hpp"

#include <algorithm>
#include <vector>

#include "viewer.hpp"
#include "worksheet/request_fill.hpp"

#include "services/factor_file.hpp"

namespace kv::kvcalc {

namespace {

namespace rq = engine::request;

std::int64_t paymentOf(const worksheet::Worksheet& sheet) {
  return read(ConstBytes(sheet.request), rq::payment).units();
}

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
  worksheet::Worksheet& sheet = loan.sheet;
  const LoanInput& in = loan.input;
  LoanResult result;
  modules.takeConsole();  // a line left by the loan before is not this loan's
  if (in.apr.asked) {
    const auto odd = oddDaysOf(in, modules);
    if (!odd) return odd.error();
    result.oddDays = odd.value();
  }

  worksheet::fillRequest(sheet);
  fillInsurance(sheet, in.insurance);
  result.enteredPayment = in.payment;
  result.calculatedPayment = in.payment;  // unless the engine's own differs
  // as on KVA001E, with --use-calculated in place of the user's choice
  const auto choose = [&] {
    result.calculatedPayment = paymentOf(sheet);
    result.enteredPaymentUsed = !in.useCalculated;
    return in.useCalculated ? worksheet::PaymentChoice::Calculated : worksheet::PaymentChoice::Entered;
  };
  const worksheet::SettlementCodes codes{.compute = in.apr.asked ? 'A' : 'B', .keepEntered = in.apr.asked ? 'A' : '2'};
  // With extra payments every call goes to the engine twice: with them, and the same record without them for
  // the comparison (the last call's twin is the loan's).
  std::vector<korvald1_extra> extras;
  for (const ExtraInput& e : in.extras) extras.push_back(korvald1_extra{e.amount, e.first, e.last, e.every});
  std::vector<unsigned char> twin;  // only for a loan with extras: a plain loan pays no 16 KB copy
  std::vector<long long> rows(extras.empty() ? 0 : static_cast<std::size_t>(KORVALD1_MAX_PERIODS));
  const auto engine = [&](unsigned char* request) {
    if (extras.empty()) {
      modules.callEngine(request);
      return;
    }
    twin.assign(request, request + rq::kSize);
    if (!modules.callEngine(request, extras, rows.data())) {
      throw ModuleError("the engine KORVALD1 does not take extra payments (no KORVALD1_WITH_EXTRAS)");
    }
    modules.callEngine(twin.data());
  };
  if (worksheet::settlePayment(sheet, engine, choose, codes) == worksheet::ComputeOutcome::Refused) {
    // a factor file that is missing or damaged is the installation's fault, not the rate's
    const services::FactorFileCheck factors = services::checkFactorFile(modules.moduleDirectory());
    if (factors.state != services::FactorFileState::Usable) {
      throw ModuleError("the factor file " + factors.path.string() +
                        (factors.state == services::FactorFileState::Damaged ? " is damaged" : " is missing"));
    }
    return InputError{in.where("rate"), "the graduated-payment plan has no payment factors for this rate and term"};
  }
  result.finalPeriod = finalPeriod(ConstBytes(sheet.request));
  if (!extras.empty()) {
    result.rowExtras.assign(rows.begin(), rows.end());
    const std::int64_t paid = read(ConstBytes(twin), rq::totalPaid).units();
    const std::int64_t amount = sheet.entry.units(worksheet::screens::kva001::kAmount);
    result.withoutExtra = WithoutExtra{finalPeriod(ConstBytes(twin)), paid - amount, paid};
  }
  result.warnings = modules.takeConsole();
  return result;
}

}  // namespace kv::kvcalc
