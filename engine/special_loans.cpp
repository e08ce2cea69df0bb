#include "special_loans.hpp"

#include "compute_payment.hpp"
#include "graduated.hpp"

namespace kv::engine {

namespace rq = request;

void specialLoansSetUp(EngineCall& call, ScheduleRun& run) {
  run.gemLimit = call.savedType == 'G' ? 72 : 999;
  if (call.savedType != 'E') return;
  run.equalQualifying = call.get(rq::payment);
  run.equalChange = call.get(rq::altMonths);
  run.equalActive = '1';
  run.equalFloor = interestOnlyPayment(call.get(rq::loanAmount), call.get(rq::noteRate));
  call.set(rq::altRate, Rate{});
  call.set(rq::altMonths, Months{});
  if (run.equalFloor > call.currentPayment) call.currentPayment = run.equalFloor;
}

void equalPaymentChange(EngineCall& call, ScheduleRun& run) {
  if (call.savedType != 'E' || run.equalActive != '1' || run.period != run.equalChange) return;
  addTo(run.equalChange, Months::fromUnits(12));
  assignRounded(run.equalQualifying, divide(work(run.equalQualifying) * whole(1075), whole(1000), 2, Rounding::HalfUp));
  if (run.equalQualifying < run.equalFloor) {
    call.currentPayment = run.equalFloor;
    return;
  }
  nextStreamRow(call);
  Term remaining = call.get(rq::termMonths);
  subtractFrom(remaining, run.period);
  addTo(remaining, Months::fromUnits(1));
  const Money full = levelPaymentFor(call, call.get(rq::noteRate), remaining, run.balance);
  if (run.equalQualifying < full) {
    call.currentPayment = run.equalQualifying;
  } else {
    run.equalActive = '0';
    call.currentPayment = full;
  }
}

void growingEquityIncrease(EngineCall& call, ScheduleRun& run) {
  if (run.period.units() <= run.gemLimit) return;
  run.gemLimit = static_cast<std::uint16_t>(run.gemLimit + 12);
  if (call.streamCount.units() >= static_cast<std::int64_t>(kStreamRows)) {
    call.services.console("APRSUB ... GEM LOAN EXCEEDED 12 CHANGES");
  }
  nextStreamRow(call);
  assignRounded(call.currentPayment, divide(work(call.currentPayment) * whole(107), whole(100), 2, Rounding::HalfUp));
}

void buydownSetUp(EngineCall& call, ScheduleRun& run) {
  run.subsidy = Money{};
  assign(run.subsidy, work(call.buydownPayment) - work(call.currentPayment));
  call.currentPayment = call.buydownPayment;
  run.currentRate = call.buydownRate;
}

void buydownPeriod(EngineCall& call, ScheduleRun& run) {
  subtractFrom(run.periodInterest, run.subsidy);
  Money total = call.get(rq::subsidyTotal);
  addTo(total, run.subsidy);
  call.set(rq::subsidyTotal, total);
}

void buydownStep(EngineCall& call, ScheduleRun& run) { buydownSetUp(call, run); }

}  // namespace kv::engine
