#pragma once
/// A loan's terms as every front holds them: the entry data, the calculation types, the three term sets, the
/// dates and charge of the annual percentage rate, and the inputs the program itself never sends (insurance,
/// extra payments).

#include "loan/calculation_types.hpp"
#include "loan/loan_dates.hpp"

#include "decimal/decimal.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

using Months = UDecimal<3, 0>;
using Rate = UDecimal<2, 3>;         ///< percent a year
using Money = UDecimal<7, 2>;        ///< as typed: never negative
using PremiumRate = UDecimal<1, 4>;  ///< insurance premium, percent a year

inline constexpr int kStepRowCount = 12;

/// One rate step of the variable terms.
struct StepRow {
  Rate rate;
  Months rateMonths;
  Months amortMonths;  ///< the amortization basis
  char basis = ' ';    ///< "O" original, "R" recast, blank only after the last row
  friend bool operator==(const StepRow&, const StepRow&) = default;
};

using StepRows = std::array<StepRow, kStepRowCount>;

/// The variable terms' cleared state: every figure zero, row 1 original, the other rows blank.
constexpr StepRows clearedStepRows() {
  StepRows rows{};
  rows[0].basis = 'O';
  return rows;
}

/// The adjustable-rate terms; their cleared state is the default: the index blank, every figure zero.
struct AdjustableTerms {
  std::string indexUsed;             ///< 30 characters at most, free text
  std::string indexDate = "000000";  ///< MMDDYY
  Rate index, margin, increaseCap, maxRate, decreaseCap, minRate;
  Months firstRateChange, rateFrequency, firstPaymentChange, paymentFrequency;
  Rate maxPaymentChange;
  Months maxBalance;  ///< a whole percentage of the loan amount
  Rate projectedRate;
  friend bool operator==(const AdjustableTerms&, const AdjustableTerms&) = default;
};

/// The EQUAL terms; cleared, both zero.
struct EqualTerms {
  Rate qualifyingRate;
  Months paymentChange;  ///< 13 Take One, 25 Take Two
  friend bool operator==(const EqualTerms&, const EqualTerms&) = default;
};

/// A mortgage insurance premium row.
struct InsuranceRow {
  PremiumRate rate;
  Months months;
  friend bool operator==(const InsuranceRow&, const InsuranceRow&) = default;
};

/// The premium basis and rows a caller sends; the program sends none and the engine takes its default.
struct Insurance {
  char basis = 'F';                ///< "F", "L", "A", or " " for none
  std::vector<InsuranceRow> rows;  ///< up to 12; none leaves the engine's default row
  friend bool operator==(const Insurance&, const Insurance&) = default;
};

/// The row the engine gives a loan sent with a basis and no rows (the program's plan code "03").
inline constexpr InsuranceRow kDefaultPremiumRow{PremiumRate::fromUnits(2500), Months::fromUnits(360)};

/// The premium every loan was computed with before it could be chosen: basis F with the engine's own row, given
/// or left to the engine.
inline bool isDefaultPremium(const Insurance& insurance) {
  return insurance.basis == 'F' &&
         (insurance.rows.empty() || (insurance.rows.size() == 1 && insurance.rows.front() == kDefaultPremiumRow));
}

/// An extra principal payment: in period `first`, then every `every` periods up to `last` (0: to payoff);
/// `every` 0 is once.
struct ExtraPayment {
  Money amount;
  int first = 0, last = 0, every = 0;
};

/// How the fully indexed rate is brought to the eighth of a percent.
enum class RateRounding : char { Nearest = 'N', Up = 'U', Down = 'D' };

/// The index in force from `period` on (until the next value of the path). A value given by `date` instead is in
/// force from the first payment due on or after that day; its period is worked out from the first payment date.
struct IndexValue {
  int period = 0;
  Rate index;
  std::optional<CalendarDate> date = std::nullopt;
  friend bool operator==(const IndexValue&, const IndexValue&) = default;
};

/// The adjustable-rate terms of today's notes; the first rate is the note interest rate.
struct CappedRates {
  Rate index;  ///< today's index: the whole path when no index path is given
  Rate margin;
  Rate firstCap, periodicCap, lifetimeCap;  ///< each change's limit either way; lifetime above the first rate
  Rate floor;                               ///< zero: none beyond the margin itself
  int fixedMonths = 0;                      ///< months at the first rate: 60 for a 5/1
  int changeMonths = 12;                    ///< months between later changes
  RateRounding rounding = RateRounding::Nearest;
  int interestOnlyMonths = 0;         ///< interest only from period 1, at most to the first change
  std::vector<IndexValue> indexPath;  ///< by period or date, increasing; the first at or before the first change
  friend bool operator==(const CappedRates&, const CappedRates&) = default;
};

/// What the property is worth and when the mortgage insurance ends by law: with the first period whose scheduled
/// balance is at or below 78 % of the original value, or 80 % when the borrower asks for it.
struct PropertyTerms {
  Money value;                ///< the property's original value
  bool endAtRequest = false;  ///< the borrower asks for the end at 80 %
  friend bool operator==(const PropertyTerms&, const PropertyTerms&) = default;
};

/// The yearly amounts the borrower pays beside the loan.
struct EscrowTerms {
  Money propertyTaxes, homeownersInsurance, associationDues;  ///< a year each
  bool any() const { return !propertyTaxes.isZero() || !homeownersInsurance.isZero() || !associationDues.isZero(); }
  friend bool operator==(const EscrowTerms&, const EscrowTerms&) = default;
};

/// Everything one loan is computed from.
struct LoanTerms {
  std::array<std::string, 3> description;  ///< 40 characters a line at most
  Months termMonths, balloonMonths;
  Rate noteRate;
  Money loanAmount;
  Money payment;               ///< zero: the payment is to be calculated
  bool useCalculated = false;  ///< an entered payment that differs gives way to the calculated one without asking
  CalculationTypes types;
  StepRows steps = clearedStepRows();
  AdjustableTerms adjustable;
  EqualTerms equal;
  std::optional<Insurance> insurance;  ///< none: the record's insurance fields are left as they are
  LoanDates dates;                     ///< the loan date, the first payment date, the prepaid finance charge
  bool aprAsked = false;               ///< the annual percentage rate is computed too
  std::vector<ExtraPayment> extras;
  std::optional<CappedRates> cappedRates;  ///< today's adjustable rates: the loan goes to the engine as step rows
  std::optional<PropertyTerms> property;   ///< with it the mortgage insurance ends by the loan-to-value ratio
  EscrowTerms escrow;
};

}  // namespace kv::loan
