#include "loan_run.hpp"

#include "request_fill.hpp"

#include "services/factor_file.hpp"

namespace kv::kvcalc {

namespace {

namespace rq = engine::request;

std::int64_t paymentOf(const worksheet::Worksheet& sheet) { return read(ConstBytes(sheet.request), rq::payment).units(); }

void setPayment(worksheet::Worksheet& sheet, std::int64_t cents) {
  write(Bytes(sheet.request), rq::payment, rq::Money::fromUnits(cents));
}

void call(worksheet::Worksheet& sheet, const EngineModules& modules, char code) {
  writeChar(Bytes(sheet.request), rq::requestCode, code);
  modules.callEngine(sheet.request.data());
}

// The odd days the engine will find, so that they can be shown with the rate; both dates checked first.
Checked<std::int64_t> oddDaysOf(const LoanInput& loan, EngineModules& modules) {
  const AprInput& apr = loan.apr;
  if (apr.loanDate.empty() != apr.firstPayment.empty()) {
    return apr.loanDate.empty() ? InputError{"--first-payment", "needs --loan-date as well"}
                                : InputError{"--loan-date", "needs --first-payment as well"};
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

bool isGraduated(char loanType) { return loanType >= '1' && loanType <= '5'; }

}  // namespace

int finalPeriodOf(const unsigned char* request) {
  const ConstBytes r(request, rq::kSize);
  for (std::size_t n = 1; n <= rq::schedule.count; ++n) {
    if (read(r, rq::schedule.at(n, rq::schedule_row::balance)).units() <= 0) return static_cast<int>(n);
  }
  return static_cast<int>(rq::schedule.count);
}

Checked<LoanResult> computeLoan(LoanSheet& loan, EngineModules& modules) {
  worksheet::Worksheet& sheet = loan.sheet;
  const LoanInput& in = loan.input;
  LoanResult result;
  const char full = in.apr.asked ? 'A' : 'B';
  if (in.apr.asked) {
    const auto odd = oddDaysOf(in, modules);
    if (!odd) return odd.error();
    result.oddDays = odd.value();
  }

  worksheet::fillRequest(sheet);
  if (in.apr.asked) fillAprInputs(sheet, in.apr);
  result.enteredPayment = in.payment;
  if (in.payment == 0) {
    call(sheet, modules, full);
  } else {
    // as on KVA001E: the engine's payment first, then the one chosen; the record goes back as the call left it
    setPayment(sheet, 0);
    call(sheet, modules, '1');
    result.calculatedPayment = paymentOf(sheet);
    if (result.calculatedPayment == in.payment || in.useCalculated) {
      setPayment(sheet, 0);
      call(sheet, modules, full);
    } else {
      setPayment(sheet, in.payment);
      call(sheet, modules, in.apr.asked ? 'A' : '2');
      result.enteredPaymentUsed = true;
    }
  }

  const char loanType = readChar(ConstBytes(sheet.request), rq::loanType);
  if (!result.enteredPaymentUsed && paymentOf(sheet) == 0 && isGraduated(loanType)) {
    // a factor file that is missing or damaged is the installation's fault, not the rate's
    const services::FactorFileCheck factors = services::checkFactorFile(modules.moduleDirectory());
    if (factors.state != services::FactorFileState::Usable) {
      throw ModuleError("the factor file " + factors.path.string() +
                        (factors.state == services::FactorFileState::Damaged ? " is damaged" : " is missing"));
    }
    return InputError{in.where("rate"), "the graduated-payment plan has no payment factors for this rate and term"};
  }
  // the entry screen shows the payment that was used
  sheet.entry.setUnits(worksheet::screens::kva001::kPayment, paymentOf(sheet));
  result.finalPeriod = finalPeriodOf(sheet.request.data());
  return result;
}

}  // namespace kv::kvcalc
