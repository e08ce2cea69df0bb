/*
 * Checks the variable, adjustable and EQUAL terms of a loan and fills in the adjustable defaults.
 * A check returns the first refusal it meets, so the order of its tests decides which term the
 * user hears about. The completeness tests answer yes or no, and the adjustable one shares
 * firstMissing with its check.
 */
#include "loan/term_checks.hpp"

#include "request_layout.hpp"

#include <algorithm>

namespace kv::loan {

namespace {

// The terms the adjustable terms refuse when zero, in the order they are checked.
struct Required {
  Term term;
  // One of the two member pointers is set in each row and the other is null; isZero tests this one
  // to know which to read through.
  Months AdjustableTerms::*months;
  Rate AdjustableTerms::*rate;
};
constexpr Required kAdjustableRequired[] = {
    {Term::Index, nullptr, &AdjustableTerms::index},
    {Term::Margin, nullptr, &AdjustableTerms::margin},
    {Term::FirstRateChange, &AdjustableTerms::firstRateChange, nullptr},
    {Term::RateFrequency, &AdjustableTerms::rateFrequency, nullptr},
    {Term::FirstPaymentChange, &AdjustableTerms::firstPaymentChange, nullptr},
    {Term::PaymentFrequency, &AdjustableTerms::paymentFrequency, nullptr},
};

bool isZero(const AdjustableTerms& a, const Required& r) {
  return r.months != nullptr ? (a.*r.months).isZero() : (a.*r.rate).isZero();
}

std::optional<TermError> firstMissing(const AdjustableTerms& a) {
  for (const Required& r : kAdjustableRequired) {
    if (isZero(a, r)) return TermError{r.term, Refusal::Missing};
  }
  return std::nullopt;
}

constexpr std::int64_t kMaxPeriods = static_cast<std::int64_t>(engine::request::schedule.count);

}  // namespace

std::optional<TermError> checkVariableTerms(const LoanTerms& loan) {
  const StepRows& s = loan.steps;
  const auto missing = [](Term t, int row) { return TermError{t, Refusal::Missing, row}; };
  // The table ends at the first row without a rate; row 1 must have one.
  if (s[0].rate.isZero()) return missing(Term::StepRate, 1);
  // Ends as the number of the last row with a rate. Row 1 has one by now, so it is at least 1 and
  // last - 1 is a valid index.
  int last = 0;
  for (int r = 1; r <= kStepRowCount && !s[static_cast<std::size_t>(r - 1)].rate.isZero(); ++r) {
    const StepRow& row = s[static_cast<std::size_t>(r - 1)];
    if (row.rateMonths.isZero()) return missing(Term::StepRateMonths, r);
    if (row.amortMonths.isZero()) return missing(Term::StepAmortMonths, r);
    if (row.basis == ' ') return missing(Term::StepBasis, r);
    last = r;
  }
  if (s[static_cast<std::size_t>(last - 1)].rate != loan.noteRate) {
    return TermError{Term::StepRate, Refusal::NotNoteRate, last};
  }
  return checkRateTermsWithinTerm(loan);
}

std::optional<TermError> checkRateTermsWithinTerm(const LoanTerms& loan) {
  std::int64_t months = 0;
  for (int r = 1; r <= kStepRowCount && !loan.steps[static_cast<std::size_t>(r - 1)].rate.isZero(); ++r) {
    // Rows of 120, 120 and 180 months in a term of 360 add up to 120, 240 and 420, so row 3 is
    // refused; a sum equal to the term passes.
    months += loan.steps[static_cast<std::size_t>(r - 1)].rateMonths.units();
    if (months > loan.termMonths.units()) return TermError{Term::StepRateMonths, Refusal::PastTerm, r};
  }
  return std::nullopt;
}

std::int64_t adjustableTermPeriods(const LoanTerms& loan) {
  const std::int64_t term = loan.termMonths.units();
  if (!loan.types.ticked(box::kBiweekly)) return term;
  // Multiplied before dividing to keep part years: 30 months give 780 / 12 = 65 payments.
  return std::min<std::int64_t>(term * 26 / 12, kMaxPeriods);
}

std::optional<TermError> checkFirstRateChangeWithinTerm(const LoanTerms& loan) {
  if (loan.adjustable.firstRateChange.units() > adjustableTermPeriods(loan)) {
    return TermError{Term::FirstRateChange, Refusal::PastTerm};
  }
  return std::nullopt;
}

std::optional<TermError> checkAdjustableTerms(const LoanTerms& loan) {
  if (auto e = firstMissing(loan.adjustable)) return e;
  return checkFirstRateChangeWithinTerm(loan);
}

std::optional<TermError> checkEqualTerms(const LoanTerms& loan) {
  if (loan.equal.qualifyingRate.isZero()) return TermError{Term::QualifyingRate, Refusal::Missing};
  return std::nullopt;
}

bool variableTermsComplete(const StepRows& steps) {
  // Looser than checkVariableTerms: the basis, the later rows and the note rate are not looked at.
  return !steps[0].rate.isZero() && !steps[0].rateMonths.isZero() && !steps[0].amortMonths.isZero();
}

bool equalTermsComplete(const EqualTerms& equal) {
  return !equal.qualifyingRate.isZero() && !equal.paymentChange.isZero();
}

bool adjustableTermsComplete(const AdjustableTerms& adjustable) { return !firstMissing(adjustable); }

Rate eighthPercentRounded(Rate rate) {
  const std::int64_t whole = rate.units() / 1000;
  // For 7.063 the part is 63 + 62 = 125, one eighth, giving 7.125; for 7.062 it is 124, none,
  // giving 7.000.
  const std::int64_t eighths = (rate.units() % 1000 + 62) / 125;  // 938 and above make a whole eighth of 8
  return Rate::fromUnits(whole * 1000 + eighths * 125);
}

void applyAdjustableDefaults(AdjustableTerms& a) {
  // The maximum must be settled first, since the projected rate is taken from it: index 4.500 and
  // margin 2.800 give 7.300, and from that 7.250.
  if (a.maxRate.isZero()) {
    a.maxRate = a.index;
    addTo(a.maxRate, a.margin);
  }
  if (a.projectedRate.isZero()) a.projectedRate = eighthPercentRounded(a.maxRate);
}

}  // namespace kv::loan
