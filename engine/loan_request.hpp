#pragma once
/// The engine's request and result as plain values: what `computeLoan` reads and everything it gives back.

#include "kernels.hpp"
#include "loan_type.hpp"
#include "request_layout.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kv::engine {

using request::LongMoney;
using request::Money;
using request::Months;
using request::Rate;
using request::Term;
using Premium = SDecimal<3, 2>;
using InsuranceRate = SDecimal<1, 4>;

inline constexpr std::size_t kStepRows = request::stepRows.count;
inline constexpr std::size_t kInsuranceRows = request::insuranceRates.count;
inline constexpr std::size_t kStreamRows = request::paymentStream.count;
/// The most periods a schedule can hold: one record row each.
inline constexpr std::int64_t kMaxPeriods = static_cast<std::int64_t>(request::schedule.count);

/// One rate step, or one leg of an adjustable rate path.
struct StepRow {
  Rate rate;
  Months rateMonths;
  Months amortMonths;
  char basis = ' ';  // 'R': recast on the balance then outstanding
  friend bool operator==(const StepRow&, const StepRow&) = default;
};

/// An annual premium rate and the periods it applies.
struct InsuranceRow {
  InsuranceRate rate;
  Months months;
  friend bool operator==(const InsuranceRow&, const InsuranceRow&) = default;
};

/// The adjustable-rate terms; the projected rate and first rate change are `altRate` and `altMonths`.
struct AdjustableTerms {
  Months firstPaymentChange;
  Months paymentFrequency;
  Rate maxPaymentChange;
  Months maxBalance;  // whole percent of the loan amount
  Months rateFrequency;
  Rate rateDecreaseCap;
  Rate rateIncreaseCap;
  Rate minRate;
  Rate maxRate;
};

/// Space, or binary zero from a record cleared by another caller.
constexpr bool isBlankFlag(char c) { return c == ' ' || c == '\0'; }

/// The adjustable-rate projection is asked for: neither blank nor "N".
constexpr bool isAdjustable(char c) { return !isBlankFlag(c) && c != 'N'; }

/// An extra principal payment: `amount` in period `firstPeriod`, then every `every` periods up to `lastPeriod`
/// (zero: to payoff). `every` zero pays it once. Applied after the scheduled payment, cut to the balance;
/// an amount of zero or less, or a first period below 1, pays nothing.
struct ExtraPayment {
  Money amount;
  std::int32_t firstPeriod = 0;
  std::int32_t lastPeriod = 0;
  std::int32_t every = 0;

  bool fallsIn(std::int64_t period) const {
    if (amount.units() <= 0 || firstPeriod < 1 || period < firstPeriod) return false;
    if (every <= 0) return period == firstPeriod;
    if (lastPeriod > 0 && period > lastPeriod) return false;
    return (period - firstPeriod) % every == 0;
  }
  friend bool operator==(const ExtraPayment&, const ExtraPayment&) = default;
};

/// A request, its inputs normalised: invalid digits read as zero and the character fields forced valid.
struct LoanRequest {
  char requestCode = ' ';
  Term termMonths;
  Term balloonMonths;  // zero: no balloon
  std::array<char, 2> planCode{'0', '3'};
  LoanType loanType = LoanType::Fixed;
  char insuranceBasis = 'F';  // ' ' none, 'F' current balance, 'A' yearly balance, 'L' original amount
  char adjustableFlag = ' ';
  UDecimal<1, 0> gpmVariant;
  Rate altRate;
  Months altMonths;
  Rate noteRate;
  Money loanAmount;
  Money payment;  // zero: the engine computes it
  Money prepaidFinanceCharge;
  Rate reserved42;
  std::array<char, 6> aprDateFrom{};
  std::array<char, 6> aprDateTo{};
  AdjustableTerms arm;
  std::array<StepRow, kStepRows> steps{};
  std::array<InsuranceRow, kInsuranceRows> insurance{};
  std::vector<ExtraPayment> extras;  // beside the record: it has no room for them
  Forms forms = kBuiltForms;         // the one choice of kernels or reference forms for the whole computation

  bool asksPayment() const { return requestCode == '1' || requestCode == 'A' || requestCode == 'B'; }
  bool asksSchedule() const { return requestCode == '2' || requestCode == 'A' || requestCode == 'B'; }
  bool asksRate() const { return requestCode == 'A'; }
  bool hasPlanCode(std::string_view code) const {
    return code.size() == 2 && planCode[0] == code[0] && planCode[1] == code[1];
  }
};

/// Period n of the schedule.
struct ScheduleRow {
  Money principal;
  Money interest;
  Premium insurance;
  Money balance;
  Money payment;
  Money extra;  // extra principal paid in the period, beyond `principal`; the record has no column for it
  friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

/// The payment in force in one period of an EQUAL loan, and whether its change started a stream row there.
struct PlannedPayment {
  Money payment;
  bool startsStreamRow = false;
};

/// A run of equal payments: periods and the sum of payment plus premium over them.
struct StreamRow {
  Months count;
  LongMoney amount;
  friend bool operator==(const StreamRow&, const StreamRow&) = default;
};

/// The schedule's own results.
struct ScheduleResult {
  std::vector<ScheduleRow> rows;  // period n is rows[n - 1]; later periods are zero
  std::array<StreamRow, kStreamRows> stream{};
  Months streamCount;
  LongMoney totalPaid;
  Money totalInsurance;
  Money highestBalance;
  Money subsidyTotal;
  LongMoney totalExtra;              // the extra payments, also counted in `totalPaid`
  std::vector<PlannedPayment> plan;  // EQUAL, when the call records it: period n's is plan[n - 1]

  ScheduleRow row(std::int64_t n) const {
    return n >= 1 && n <= static_cast<std::int64_t>(rows.size()) ? rows[static_cast<std::size_t>(n - 1)]
                                                                 : ScheduleRow{};
  }
};

/// The fields the call restated: written back even where the value stayed (a valid field the call left alone
/// keeps its bytes, and one it restated comes back in the engine's own form).
struct Restated {
  struct StepCells {
    bool rate = false, rateMonths = false, amortMonths = false;
    void all() { rate = rateMonths = amortMonths = true; }
  };
  bool termMonths = false;
  bool altRate = false;
  bool altMonths = false;
  bool maxRate = false;
  std::array<StepCells, kStepRows> steps{};
};

/// Everything one computation gives back: the request as it returns and the results.
struct LoanResult {
  /// A figure the loan needs has more digits than its field: nothing is handed out, the results stay cleared.
  bool refused = false;
  LoanRequest returned;  // inputs after the defaults, with the values the call sequence leaves in them
  Restated restated;
  ScheduleResult schedule;
  Rate annualPercentageRate;
};

}  // namespace kv::engine
