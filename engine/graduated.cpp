#include "graduated.hpp"

#include "services/gpm_request.hpp"

namespace kv::engine {

namespace rq = request;
namespace gq = services::gpm_request;

namespace {

Money yearPayment(EngineCall& call) {
  const Bytes gpm(call.gpmRequest);
  write(gpm, gq::planYear, as<gq::Year>(work(call.gpmYear)));
  write(gpm, gq::result, gq::Payment{});
  // an unreachable service leaves the result zero: no factor, no payment
  call.services.call(Service::Factors, gpm);
  return as<Money>(read(ConstBytes(gpm), gq::result));
}

void fillRequest(EngineCall& call, char plan) {
  const Bytes gpm(call.gpmRequest);
  writeText(gpm, gq::planCode, std::string{'1', plan});
  write(gpm, gq::loanAmount, call.get(rq::loanAmount));
  write(gpm, gq::noteRate, call.get(rq::noteRate));
  write(gpm, gq::termMonths, call.get(rq::termMonths));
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

Money graduatedFirstPayment(EngineCall& call, char plan) {
  fillRequest(call, plan);
  call.gpmYear = UDecimal<2, 0>::fromUnits(1);
  return yearPayment(call);
}

void graduatedYearChange(EngineCall& call, ScheduleRun& run) {
  const char plan = call.getChar(rq::loanType);
  if (plan < '1' || plan > '9') return;
  const std::int64_t period = run.period.units();
  if (!isPlanYearChange(plan, period)) return;
  // a kept payment never asked for year one: the request is filled now and the year follows the period
  if (call.gpmYear.isZero()) fillRequest(call, plan);
  call.gpmYear = UDecimal<2, 0>::fromUnits((period - 1) / 12 + 1);
  nextStreamRow(call);
  call.currentPayment = yearPayment(call);
}

}  // namespace kv::engine
