#include "request_fill.hpp"

#include "loan_types.hpp"
#include "term_screens.hpp"

#include <algorithm>

namespace kv::worksheet {

namespace {

namespace rq = engine::request;
using screen::ScreenControl;

template <class V>
void writeUnits(Bytes record, const NumberField<V>& f, std::int64_t units) {
  write(record, f, V::fromUnits(units));
}

// The screen's stored digits go over unchanged, as the engine reads them.
template <class V>
void copyDigits(Bytes record, const NumberField<V>& f, std::string_view digits) {
  const Bytes to = bytesOf(record, f.info);
  std::copy_n(digits.begin(), std::min(digits.size(), to.size()), to.begin());
}

void copyVariableTerms(Bytes r, const ScreenControl& terms) {
  using namespace screens::kva001a;
  for (int k = 1; k <= kRows; ++k) {
    const auto row = static_cast<std::size_t>(k);
    writeUnits(r, rq::stepRows.at(row, rq::step_row::rate), terms.units(rateField(k)));
    writeUnits(r, rq::stepRows.at(row, rq::step_row::rateMonths), terms.units(rateTermField(k)));
    writeUnits(r, rq::stepRows.at(row, rq::step_row::amortMonths), terms.units(amortField(k)));
    writeChar(r, rq::stepRows.at(row, rq::step_row::basis), terms.field(basisField(k))[0]);
  }
}

void copyEqualTerms(Bytes r, const ScreenControl& terms) {
  using namespace screens::kva001j;
  writeUnits(r, rq::altRate, terms.units(kQualifyingRate));
  writeUnits(r, rq::altMonths, terms.units(kPaymentChange));
}

void copyAdjustableTerms(Bytes r, const ScreenControl& terms) {
  using namespace screens::kva001b;
  writeUnits(r, rq::armRateDecreaseCap, terms.units(kDecreaseCap));
  writeUnits(r, rq::armRateIncreaseCap, terms.units(kIncreaseCap));
  writeUnits(r, rq::armMinRate, terms.units(kMinRate));
  writeUnits(r, rq::armMaxRate, terms.units(kMaxRate));
  writeUnits(r, rq::armMaxPaymentChange, terms.units(kMaxPaymentChange));
  writeUnits(r, rq::altMonths, terms.units(kFirstRateChange));
  writeUnits(r, rq::armRateFrequency, terms.units(kRateFrequency));
  writeUnits(r, rq::armFirstPaymentChange, terms.units(kFirstPaymentChange));
  writeUnits(r, rq::armPaymentFrequency, terms.units(kPaymentFrequency));
  writeUnits(r, rq::armMaxBalance, terms.units(kMaxBalance));
  writeUnits(r, rq::altRate, terms.units(kProjectedRate));
}

void copyLoanDates(Bytes r, const LoanDates& dates) {
  writeUnits(r, rq::prepaidFinanceCharge, dates.prepaidFinanceCharge);
  writeText(r, rq::aprDateFrom, dates.loanDate);
  writeText(r, rq::aprDateTo, dates.firstPaymentDate);
}

}  // namespace

SettlementCodes settlementCodes(const Worksheet& sheet) {
  if (loanDatesOf(sheet).firstPaymentDate == "000000") return SettlementCodes{};
  return SettlementCodes{.compute = 'A', .keepEntered = 'A'};
}

void fillRequest(Worksheet& sheet) {
  const Bytes r(sheet.request);
  const ScreenControl& entry = sheet.entry;
  using namespace screens::kva001;

  copyDigits(r, rq::termMonths, entry.field(kTerm));
  copyDigits(r, rq::balloonMonths, entry.field(kBalloon));
  writeText(r, rq::planCode, "03");
  const LoanTypeFields type = loanTypeFields(sheet);
  writeChar(r, rq::loanType, type.loanType);
  writeChar(r, rq::adjustableFlag, type.adjustableFlag);
  writeUnits(r, rq::noteRate, entry.units(kRate));
  writeUnits(r, rq::loanAmount, entry.units(kAmount));
  writeUnits(r, rq::payment, entry.units(kPayment));

  if (usesStepRows(type.type())) copyVariableTerms(r, sheet.variableTerms);
  if (type.type() == engine::LoanType::Equal) copyEqualTerms(r, sheet.equalTerms);
  if (sheet.ticked(box::kAdjustable)) copyAdjustableTerms(r, sheet.adjustableTerms);
  // a loan without dates sends the record as it always did
  if (const LoanDates dates = loanDatesOf(sheet); dates.any()) copyLoanDates(r, dates);
}

void fillRequest(Program& program) {
  // each term set the loan uses is looked at once more, in the order they are copied, and goes over as it
  // then stands; the screens read nothing of the request
  const LoanTypeFields type = loanTypeFields(program.sheet);
  if (usesStepRows(type.type())) ensureVariableTermsComplete(program);
  if (type.type() == engine::LoanType::Equal) ensureEqualTermsComplete(program);
  if (program.sheet.ticked(box::kAdjustable)) ensureAdjustableTermsComplete(program);
  fillRequest(program.sheet);
}

}  // namespace kv::worksheet
