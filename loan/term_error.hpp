#pragma once
/// A check's refusal: the term it names and why, which each front tells in its own way (a screen by the
/// field and help page of the term, kvcalc by the option).

namespace kv::loan {

/// A loan's terms by name: what the term table lists, the checks refuse and the screens show at a field.
enum class Term {
  None,  ///< an option that is no term of the loan (a loan file to start from)
  Description,
  TermMonths,
  BalloonMonths,
  NoteRate,
  LoanAmount,
  Payment,
  UseCalculated,
  Types,
  StepRate,
  StepRateMonths,
  StepAmortMonths,
  StepBasis,
  IndexUsed,
  IndexDate,
  Index,
  Margin,
  IncreaseCap,
  MaxRate,
  DecreaseCap,
  MinRate,
  FirstRateChange,
  RateFrequency,
  FirstPaymentChange,
  PaymentFrequency,
  MaxPaymentChange,
  MaxBalance,
  ProjectedRate,
  QualifyingRate,
  PaymentChange,
  InsuranceBasis,
  InsuranceRates,
  Extras,
  AprAsked,
  LoanDate,
  FirstPaymentDate,
  PrepaidCharge,
  Caps,
  FixedMonths,
  ChangeMonths,
  Floor,
  RateRounding,
  InterestOnlyMonths,
  IndexPath,
  IndexAt,
  PropertyValue,
  InsuranceEnd,
  PropertyTaxes,
  HomeownersInsurance,
  AssociationDues,
  LoanEstimate,
};

enum class Refusal {
  Missing,             ///< zero, or a blank basis
  OutOfRange,          ///< the term in months is not from 1 to 360
  PastTerm,            ///< comes after the end of the term (a balloon, the rate terms added up, the first rate change)
  NotNoteRate,         ///< the last step's rate is not the note interest rate
  NotAccepted,         ///< a combination of calculation types that is not allowed
  NotADate,            ///< not a day of the calendar (or outside the dates allowed)
  BeforeLoanDate,      ///< the first payment date comes before the loan date
  NotBelowLoanAmount,  ///< the prepaid finance charge would leave nothing financed
};

struct TermError {
  Term term;
  Refusal why;
  int row = 0;  ///< the step row (1..12) of a step term
  friend constexpr bool operator==(const TermError&, const TermError&) = default;
};

}  // namespace kv::loan
