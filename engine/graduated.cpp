#include "graduated.hpp"

#include "loan_call.hpp"
#include "schedule_run.hpp"
#include "services/gpm_request.hpp"

#include <type_traits>

namespace kv::engine {

namespace gq = services::gpm_request;

namespace {

Money yearPayment(GraduatedState& state, ServiceCalls& services) {
  const Bytes gpm(state.request);
  static_assert(std::is_same_v<gq::Year, decltype(state.year)>);
  write(gpm, gq::planYear, state.year);
  write(gpm, gq::result, gq::Payment{});
  // an unreachable service leaves the result zero: no factor, no payment
  services.call(Service::Factors, gpm);
  return as<Money>(read(ConstBytes(gpm), gq::result));
}

void fillRequest(GraduatedState& state, char plan, Money amount, Rate rate, Term term) {
  const Bytes gpm(state.request);
  writeText(gpm, gq::planCode, std::string{'1', plan});
  write(gpm, gq::loanAmount, amount);
  write(gpm, gq::noteRate, rate);
  write(gpm, gq::termMonths, term);
  writeChar(gpm, gq::factorStatus, ' ');
}

// The periods at which a plan enters its next plan year; plans 6 and 7 step as their tables assume.
bool isPlanYearChange(char plan, std::int64_t period) {
  std::int64_t lastChange = 61;
  if (plan == '4' || plan == '5') lastChange = 121;
  if (plan == '6') lastChange = 37;
  return period >= 13 && period <= lastChange && (period - 1) % 12 == 0;
}

}  // namespace

char graduatedPlanFor(char loanType, UDecimal<1, 0> gpmVariant) {
  char plan = loanType >= '0' && loanType <= '9' ? loanType : '0';
  if (gpmVariant.units() == 3) plan = '6';
  if (gpmVariant.units() == 5) plan = '7';
  return plan;
}

Money graduatedFirstPayment(GraduatedState& state, ServiceCalls& services, char plan, Money amount, Rate rate,
                            Term term) {
  fillRequest(state, plan, amount, rate, term);
  state.year = UDecimal<2, 0>::fromUnits(1);
  return yearPayment(state, services);
}

void graduatedYearChange(LoanCall& call, ScheduleRun& run) {
  const char plan = call.plan;
  if (!isGraduatedPlan(plan)) return;
  const std::int64_t period = run.period.units();
  if (!isPlanYearChange(plan, period)) return;
  // a kept payment never asked for year one: the request is filled now and the year follows the period
  if (call.graduated.year.isZero()) fillRequest(call.graduated, plan, call.amount, call.noteRate, call.term);
  call.graduated.year = UDecimal<2, 0>::fromUnits((period - 1) / 12 + 1);
  run.nextStreamRow();
  call.currentPayment = yearPayment(call.graduated, call.services);
}

}  // namespace kv::engine
