#pragma once
/// A check's refusal: the term it names and why, which each front tells in its own way (a screen by the
/// field and help page of the term, kvcalc by the option).

namespace kv::loan {

/// The terms the checks name.
enum class Term {
  TermMonths,
  BalloonMonths,
  NoteRate,
  LoanAmount,
  Types,
  StepRate,
  StepRateMonths,
  StepAmortMonths,
  StepBasis,
  Index,
  Margin,
  FirstRateChange,
  RateFrequency,
  FirstPaymentChange,
  PaymentFrequency,
  QualifyingRate,
};

enum class Refusal {
  Missing,      ///< zero, or a blank basis
  OutOfRange,   ///< the term in months is not from 1 to 360
  PastTerm,     ///< comes after the end of the term (a balloon, the rate terms added up, the first rate change)
  NotNoteRate,  ///< the last step's rate is not the note interest rate
  NotAccepted,  ///< a combination of calculation types that is not allowed
};

struct TermError {
  Term term;
  Refusal why;
  int row = 0;  ///< the step row (1..12) of a step term
  friend constexpr bool operator==(const TermError&, const TermError&) = default;
};

}  // namespace kv::loan
