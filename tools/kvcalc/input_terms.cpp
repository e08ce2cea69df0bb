/*
 * Converts a loan between two forms: the plain integers and strings of LoanInput, and the typed
 * values of loan::LoanTerms. One direction wraps integers with fromUnits and the other takes them
 * back with units(), so numbers cross unscaled and must already be in the unit of their target
 * type. The adjustable terms have a helper for each direction, and a field added to one needs its
 * twin in the other. A missing date is the one value that is spelled differently on the two sides.
 */
#include "input_terms.hpp"

namespace kv::kvcalc {

namespace {

// These three only give a bare integer its type. Nothing is scaled, so months(360) holds the same
// 360 that units() later returns.
loan::Rate rate(std::int64_t units) { return loan::Rate::fromUnits(units); }
loan::Months months(std::int64_t units) { return loan::Months::fromUnits(units); }
loan::Money money(std::int64_t units) { return loan::Money::fromUnits(units); }

loan::AdjustableTerms adjustableOf(const AdjustableInput& a) {
  loan::AdjustableTerms t;
  t.indexUsed = a.indexUsed;
  t.indexDate = a.indexDate;
  t.index = rate(a.index);
  t.margin = rate(a.margin);
  t.increaseCap = rate(a.increaseCap);
  t.maxRate = rate(a.maxRate);
  t.decreaseCap = rate(a.decreaseCap);
  t.minRate = rate(a.minRate);
  t.firstRateChange = months(a.firstRateChange);
  t.rateFrequency = months(a.rateFrequency);
  t.firstPaymentChange = months(a.firstPaymentChange);
  t.paymentFrequency = months(a.paymentFrequency);
  t.maxPaymentChange = rate(a.maxPaymentChange);
  // maxBalance is carried as months, not money. adjustableInputOf reads it back through the same
  // type, so a change of type here has to be made there too.
  t.maxBalance = months(a.maxBalance);
  t.projectedRate = rate(a.projectedRate);
  return t;
}

AdjustableInput adjustableInputOf(const loan::AdjustableTerms& t) {
  AdjustableInput a;
  a.indexUsed = t.indexUsed;
  a.indexDate = t.indexDate;
  a.index = t.index.units();
  a.margin = t.margin.units();
  a.increaseCap = t.increaseCap.units();
  a.maxRate = t.maxRate.units();
  a.decreaseCap = t.decreaseCap.units();
  a.minRate = t.minRate.units();
  a.firstRateChange = t.firstRateChange.units();
  a.rateFrequency = t.rateFrequency.units();
  a.firstPaymentChange = t.firstPaymentChange.units();
  a.paymentFrequency = t.paymentFrequency.units();
  a.maxPaymentChange = t.maxPaymentChange.units();
  a.maxBalance = t.maxBalance.units();
  a.projectedRate = t.projectedRate.units();
  return a;
}

}  // namespace

loan::LoanTerms loanTermsOf(const LoanInput& in) {
  loan::LoanTerms t;
  t.description = in.description;
  t.termMonths = months(in.term);
  t.balloonMonths = months(in.balloon);
  t.noteRate = rate(in.rate);
  t.loanAmount = money(in.amount);
  t.payment = money(in.payment);
  // Boxes are numbered from 1 in the loan model and from 0 in the input array, so box 7 is read
  // from boxes[6].
  for (int k = 1; k <= loan::box::kCount; ++k) t.types.tick(k, in.boxes[static_cast<std::size_t>(k - 1)]);
  for (std::size_t r = 0; r < t.steps.size(); ++r) {
    const StepInput& s = in.steps[r];
    t.steps[r] = loan::StepRow{rate(s.rate), months(s.rateMonths), months(s.amortMonths), s.basis};
  }
  t.adjustable = adjustableOf(in.adjustable);
  t.equal = loan::EqualTerms{rate(in.equal.qualifyingRate), months(in.equal.paymentChange)};
  // The premium is set on the terms even when its basis is blank and it has no rows, so terms
  // built here have an insurance value.
  loan::Insurance insurance{in.insurance.basis, {}};
  for (const InsuranceRow& row : in.insurance.rows) {
    insurance.rows.push_back(loan::InsuranceRow{loan::PremiumRate::fromUnits(row.rate), months(row.months)});
  }
  t.insurance = std::move(insurance);
  // The terms spell a missing date "000000" while the input leaves it empty. dateOf in
  // takeLoanFileTerms undoes this, and both must agree on the spelling.
  const auto date = [](const std::string& given) { return given.empty() ? std::string("000000") : given; };
  t.dates = loan::LoanDates{date(in.apr.loanDate), date(in.apr.firstPayment), in.apr.prepaidFinanceCharge};
  t.aprAsked = in.apr.asked;
  for (const ExtraInput& e : in.extras)
    t.extras.push_back(loan::ExtraPayment{money(e.amount), e.first, e.last, e.every});
  return t;
}

void takeLoanFileTerms(const loan::LoanTerms& t, LoanInput& in) {
  in.description = t.description;
  in.term = t.termMonths.units();
  in.balloon = t.balloonMonths.units();
  in.rate = t.noteRate.units();
  in.amount = t.loanAmount.units();
  in.payment = t.payment.units();
  for (int k = 1; k <= loan::box::kCount; ++k) in.boxes[static_cast<std::size_t>(k - 1)] = t.types.ticked(k);
  for (std::size_t r = 0; r < t.steps.size(); ++r) {
    const loan::StepRow& s = t.steps[r];
    in.steps[r] = StepInput{s.rate.units(), s.rateMonths.units(), s.amortMonths.units(), s.basis};
  }
  // The rows were copied whole, blank ones included, so the count is the full table and not the
  // number of rows in use.
  in.stepsGiven = loan::kStepRowCount;
  in.adjustable = adjustableInputOf(t.adjustable);
  const auto dateOf = [](const std::string& date) { return date == "000000" ? std::string() : date; };
  in.apr.loanDate = dateOf(t.dates.loanDate);
  in.apr.firstPayment = dateOf(t.dates.firstPaymentDate);
  in.apr.prepaidFinanceCharge = t.dates.prepaidFinanceCharge;
  in.apr.asked = t.aprAsked;
  // a premium kvcalc saved beside the worksheet's fields
  if (t.insurance) {
    // Replaces basis and rows together. Terms without a premium skip this and leave the input's
    // insurance as it was.
    in.insurance = InsuranceInput{t.insurance->basis, {}};
    for (const loan::InsuranceRow& row : t.insurance->rows)
      in.insurance.rows.push_back(InsuranceRow{row.rate.units(), row.months.units()});
  }
  // a loan file's extra payments; --extra adds to them
  for (const loan::ExtraPayment& e : t.extras)
    in.extras.push_back(ExtraInput{e.amount.units(), e.first, e.last, e.every});
}

}  // namespace kv::kvcalc
