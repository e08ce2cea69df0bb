/*
 * Copies a loan's terms into the engine's request record, field by field. The common figures go
 * first, then the loan type and the ticked boxes decide which term sets follow. Dates and
 * insurance are written only when given, and a skipped field is not cleared. No request code is
 * written, so the caller has to set one before the engine runs.
 */
#include "loan/request_fill.hpp"

#include "request_layout.hpp"

namespace kv::loan {

namespace {

namespace rq = engine::request;

// The request's numbers are signed; a term's unsigned value goes over as it stands.
template <class V, class D>
void writeValue(Bytes record, const NumberField<V>& f, const D& value) {
  // Only the count of units crosses over, with no rescaling, so both types must count in the same
  // unit.
  write(record, f, V::fromUnits(value.units()));
}

// Record rows count from 1 and the steps from 0, so record row 1 takes steps[0].
void copyStepRows(Bytes r, const StepRows& steps) {
  namespace row = rq::step_row;
  for (std::size_t k = 1; k <= steps.size(); ++k) {
    const StepRow& s = steps[k - 1];
    writeValue(r, rq::stepRows.at(k, row::rate), s.rate);
    writeValue(r, rq::stepRows.at(k, row::rateMonths), s.rateMonths);
    writeValue(r, rq::stepRows.at(k, row::amortMonths), s.amortMonths);
    writeChar(r, rq::stepRows.at(k, row::basis), s.basis);
  }
}

void copyEqualTerms(Bytes r, const EqualTerms& t) {
  writeValue(r, rq::altRate, t.qualifyingRate);
  writeValue(r, rq::altMonths, t.paymentChange);
}

// altMonths and altRate are the same fields the equal terms use; here they carry the first rate
// change and the projected rate.
void copyAdjustableTerms(Bytes r, const AdjustableTerms& t) {
  writeValue(r, rq::armRateDecreaseCap, t.decreaseCap);
  writeValue(r, rq::armRateIncreaseCap, t.increaseCap);
  writeValue(r, rq::armMinRate, t.minRate);
  writeValue(r, rq::armMaxRate, t.maxRate);
  writeValue(r, rq::armMaxPaymentChange, t.maxPaymentChange);
  writeValue(r, rq::altMonths, t.firstRateChange);
  writeValue(r, rq::armRateFrequency, t.rateFrequency);
  writeValue(r, rq::armFirstPaymentChange, t.firstPaymentChange);
  writeValue(r, rq::armPaymentFrequency, t.paymentFrequency);
  writeValue(r, rq::armMaxBalance, t.maxBalance);
  writeValue(r, rq::altRate, t.projectedRate);
}

void copyLoanDates(Bytes r, const LoanDates& dates) {
  write(r, rq::prepaidFinanceCharge, rq::Money::fromUnits(dates.prepaidFinanceCharge));
  writeText(r, rq::aprDateFrom, dates.loanDate);
  writeText(r, rq::aprDateTo, dates.firstPaymentDate);
}

void copyInsurance(Bytes r, const Insurance& insurance) {
  namespace row = rq::insurance_row;
  writeChar(r, rq::insuranceBasis, insurance.basis);
  // Stops at the shorter table: loan rows past the record's count are left out, and record rows
  // past the loan's keep their contents.
  for (std::size_t k = 1; k <= insurance.rows.size() && k <= rq::insuranceRates.count; ++k) {
    writeValue(r, rq::insuranceRates.at(k, row::rate), insurance.rows[k - 1].rate);
    writeValue(r, rq::insuranceRates.at(k, row::months), insurance.rows[k - 1].months);
  }
}

}  // namespace

void fillRequest(const LoanTerms& loan, Bytes r) {
  write(r, rq::termMonths, loan.termMonths);
  write(r, rq::balloonMonths, loan.balloonMonths);
  writeText(r, rq::planCode, "03");
  const LoanTypeFields type = loanTypeFields(loan.types);
  writeChar(r, rq::loanType, type.loanType);
  writeChar(r, rq::adjustableFlag, type.adjustableFlag);
  writeValue(r, rq::noteRate, loan.noteRate);
  writeValue(r, rq::loanAmount, loan.loanAmount);
  writeValue(r, rq::payment, loan.payment);

  if (usesStepRows(type.type())) copyStepRows(r, loan.steps);
  if (type.type() == engine::LoanType::Equal) copyEqualTerms(r, loan.equal);
  // Runs after the equal terms, so where both apply the adjustable values are the ones left in
  // altRate and altMonths.
  if (loan.types.ticked(box::kAdjustable)) copyAdjustableTerms(r, loan.adjustable);
  // a loan without dates sends the record as it always did
  if (loan.dates.any()) copyLoanDates(r, loan.dates);
  if (loan.insurance) copyInsurance(r, *loan.insurance);
}

}  // namespace kv::loan
