#include "dispatch.hpp"

#include "compute_payment.hpp"
#include "engine_call.hpp"
#include "adjustable.hpp"
#include "apr.hpp"
#include "schedule.hpp"

#include <algorithm>
#include <array>
#include <cassert>

namespace kv::engine {

namespace rq = request;

namespace {

template <class V>
void zeroIfInvalid(EngineCall& call, const NumberField<V>& f) {
  if (!isValid(ConstBytes(call.rec), f)) call.set(f, V{});
}

template <class V>
void zero(Bytes rec, const NumberField<V>& f) {
  write(rec, f, V{});
}

// A schedule row of packed zeros, built once from the row's own layout.
const std::array<unsigned char, rq::schedule_row::kSize>& zeroRow() {
  static const auto kRow = [] {
    std::array<unsigned char, rq::schedule_row::kSize> row{};
    zero(row, rq::schedule_row::principal);
    zero(row, rq::schedule_row::interest);
    zero(row, rq::schedule_row::insurance);
    zero(row, rq::schedule_row::balance);
    zero(row, rq::schedule_row::payment);
    return row;
  }();
  return kRow;
}

void clearScheduleRow(Bytes rec, std::size_t n) {
  const auto& row = zeroRow();
  std::copy(row.begin(), row.end(), bytesOf(rec, rq::schedule.row(n)).begin());
}

// Rows first..700 at once: the pattern is laid once and then doubled, as it is the bulk of every call.
void clearScheduleRows(Bytes rec, std::size_t first) {
  const Bytes rows = rec.subspan(rq::schedule.row(first).offset, rq::schedule.rowSize * (rq::schedule.count - first + 1));
  const auto& row = zeroRow();
  std::copy(row.begin(), row.end(), rows.begin());
  for (std::size_t done = row.size(); done < rows.size(); done *= 2)
    std::copy_n(rows.begin(), std::min(done, rows.size() - done), rows.begin() + static_cast<std::ptrdiff_t>(done));
}

void clearStream(Bytes rec) {
  for (std::size_t k = 1; k <= rq::paymentStream.count; ++k) {
    zero(rec, rq::paymentStream.at(k, rq::stream_row::count));
    zero(rec, rq::paymentStream.at(k, rq::stream_row::amount));
  }
}

void normalise(EngineCall& call) {
  zeroIfInvalid(call, rq::payment);
  zeroIfInvalid(call, rq::noteRate);
  zeroIfInvalid(call, rq::altMonths);
  zeroIfInvalid(call, rq::altRate);
  zeroIfInvalid(call, rq::loanAmount);
  zeroIfInvalid(call, rq::prepaidFinanceCharge);
  zeroIfInvalid(call, rq::reserved42);
  zeroIfInvalid(call, rq::armFirstPaymentChange);
  zeroIfInvalid(call, rq::armPaymentFrequency);
  zeroIfInvalid(call, rq::armMaxPaymentChange);
  zeroIfInvalid(call, rq::armMaxBalance);
  zeroIfInvalid(call, rq::armRateFrequency);
  zeroIfInvalid(call, rq::armRateDecreaseCap);
  zeroIfInvalid(call, rq::armRateIncreaseCap);
  zeroIfInvalid(call, rq::armMinRate);
  zeroIfInvalid(call, rq::armMaxRate);
  if (!isValid(ConstBytes(call.rec), rq::gpmVariant)) call.set(rq::gpmVariant, UDecimal<1, 0>{});
  const char basis = call.getChar(rq::insuranceBasis);
  if (basis != ' ' && basis != 'A' && basis != 'F' && basis != 'L') call.setChar(rq::insuranceBasis, 'F');
}

void setBalloon(EngineCall& call) {
  const auto& rec = call.rec;
  const Term term = call.get(rq::termMonths);
  if (!isValid(ConstBytes(rec), rq::balloonMonths) || call.get(rq::balloonMonths).isZero()) {
    call.scheduleLength = as<Months>(term);
    call.set(rq::balloonMonths, term);
    call.balloonDefaulted = true;
  } else {
    call.scheduleLength = as<Months>(call.get(rq::balloonMonths));
  }
  if (call.scheduleLength.units() > 700) {
    call.scheduleLength = Months::fromUnits(700);
    call.set(rq::balloonMonths, Term::fromUnits(700));
  }
}

void completeStepRows(EngineCall& call) {
  namespace sr = rq::step_row;
  const ConstBytes rec(call.rec);
  for (std::size_t k = 1; k <= rq::stepRows.count; ++k) {
    const auto rate = rq::stepRows.at(k, sr::rate);
    const auto rateMonths = rq::stepRows.at(k, sr::rateMonths);
    const auto amortMonths = rq::stepRows.at(k, sr::amortMonths);
    const auto basis = rq::stepRows.at(k, sr::basis);
    zeroIfInvalid(call, rate);
    if (k == 1 && call.get(rate).isZero()) call.set(rate, call.get(rq::noteRate));
    zeroIfInvalid(call, rateMonths);
    if (k == 1 && call.get(rateMonths).isZero()) call.set(rateMonths, as<Months>(call.get(rq::termMonths)));
    if (call.get(rateMonths).isZero()) call.set(rateMonths, Months::fromUnits(360));
    if (!isValid(rec, amortMonths) || call.get(amortMonths).isZero()) call.set(amortMonths, call.get(rateMonths));
    if (call.getChar(basis) != 'R') call.setChar(basis, ' ');
  }
  const auto row1 = [](auto f) { return rq::stepRows.at(1, f); };
  if (call.get(rq::termMonths).isZero()) call.set(rq::termMonths, as<Term>(call.get(row1(sr::rateMonths))));
  if (call.get(rq::noteRate).isZero()) call.set(rq::noteRate, call.get(row1(sr::rate)));
}

void completeInsuranceRows(EngineCall& call) {
  namespace ir = rq::insurance_row;
  for (std::size_t k = 1; k <= rq::insuranceRates.count; ++k) {
    zeroIfInvalid(call, rq::insuranceRates.at(k, ir::rate));
    zeroIfInvalid(call, rq::insuranceRates.at(k, ir::months));
  }
  using InsRate = SDecimal<1, 4>;
  const InsRate defaultRate = InsRate::fromUnits(readText(ConstBytes(call.rec), rq::planCode) == "02" ? 5000 : 2500);
  const auto rate1 = rq::insuranceRates.at(1, ir::rate);
  const auto months1 = rq::insuranceRates.at(1, ir::months);
  if (call.getChar(rq::insuranceBasis) != ' ' && call.get(rate1).isZero() && call.get(months1).isZero()) {
    call.set(rate1, defaultRate);
    call.set(months1, Months::fromUnits(360));
  }
}

}  // namespace

void clearScheduleResults(Bytes record) {
  assert(record.size() == rq::kSize);
  clearScheduleRows(record, 1);
  clearStream(record);
  zero(record, rq::totalPaid);
  zero(record, rq::totalInsurance);
  zero(record, rq::subsidyTotal);
}

void clearResults(Bytes record) {
  clearScheduleResults(record);
  zero(record, rq::annualPercentageRate);
  zero(record, rq::streamCount);
  zero(record, rq::highestBalance);
}

void runRequest(Bytes record, ServiceCalls& services) {
  assert(record.size() == rq::kSize);
  EngineCall call(record, services);
  const char code = call.getChar(rq::requestCode);
  const bool paymentAsked = code == '1' || code == 'A' || code == 'B';
  const bool scheduleAsked = code == '2' || code == 'A' || code == 'B';

  normalise(call);

  call.savedType = call.getChar(rq::loanType);
  call.currentPayment = call.get(rq::payment);
  call.set(rq::annualPercentageRate, Rate{});
  call.set(rq::streamCount, Months{});
  call.gpmYear = UDecimal<2, 0>{};
  call.set(rq::highestBalance, call.get(rq::loanAmount));

  setBalloon(call);

  clearScheduleRow(record, 1);
  zero(record, rq::totalPaid);
  zero(record, rq::totalInsurance);
  clearStream(record);
  zero(record, rq::subsidyTotal);
  call.buydownPayment = Money{};
  call.buydownRate = Rate{};

  const char type = call.savedType;
  if (type == 'S' || type == 'J' || type == 'C') completeStepRows(call);
  completeInsuranceRows(call);
  clearScheduleRows(record, 2);

  if (paymentAsked) computePayment(call);
  if (type == 'C') {
    call.buydownPayment = call.get(rq::payment);
    call.buydownRate = call.get(rq::noteRate);
  }
  call.savedTerm = as<Months>(call.get(rq::termMonths));
  call.savedRate = call.get(rq::noteRate);
  call.savedPayment = call.get(rq::payment);
  call.savedAmount = call.get(rq::loanAmount);
  call.savedFlag = call.getChar(rq::adjustableFlag);

  if ((type == 'C' || type == 'S' || type == 'J') && isAdjustable(call.savedFlag)) prepareStepThenAdjust(call);
  if (scheduleAsked && type == 'B' && !isBlankFlag(call.savedFlag)) prepareBiweeklyAdjustable(call);
  if (scheduleAsked) generateSchedule(call);

  call.set(rq::loanAmount, call.savedAmount);
  if (code == 'A') annualPercentageRate(call);

  call.setChar(rq::loanType, call.savedType);
  call.set(rq::noteRate, call.savedRate);
  call.set(rq::payment, call.savedPayment);
  call.setChar(rq::adjustableFlag, call.savedFlag);
}

}  // namespace kv::engine
