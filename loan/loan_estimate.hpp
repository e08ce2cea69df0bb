#pragma once
/// The figures of the Loan Estimate a borrower is handed first (the figures, not the form): the projected
/// payments by year bands, the adjustable interest rate and payment tables, what is paid in five years, the
/// total interest percentage and the annual percentage rate.

#include "loan/capped_rates.hpp"
#include "loan/engine_terms.hpp"
#include "loan/escrow.hpp"
#include "loan/schedule_rows.hpp"
#include "loan/settlement.hpp"

#include "decimal/codec.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// At most this many columns of year bands.
inline constexpr std::size_t kProjectedColumns = 4;

/// One column of the projected payments: its years and its monthly figures in cents.
struct PaymentColumn {
  int firstYear = 0, lastYear = 0;
  std::int64_t lowPayment = 0, highPayment = 0;  ///< principal and interest: equal unless the rate may move
  bool interestOnly = false;                     ///< some payment of the band pays only interest
  std::int64_t insurance = 0;                    ///< the mortgage insurance of the band's first year
  std::int64_t escrow = 0;
  std::int64_t lowTotal = 0, highTotal = 0;  ///< the estimated total monthly payment
  bool balloon = false;                      ///< the balloon payment alone, in the year it falls due
  friend bool operator==(const PaymentColumn&, const PaymentColumn&) = default;
};

/// The adjustable interest rate table.
struct RateTable {
  Rate index, margin, initialRate, minimumRate, maximumRate;
  bool indexPath = false;  ///< the projection follows an index path rather than today's index
  int firstChangeMonth = 0, laterChangeMonths = 0;
  Rate firstCap, periodicCap, lifetimeCap;
};

/// The adjustable payment table.
struct PaymentTable {
  int interestOnlyMonths = 0;       ///< zero: no interest-only payments
  bool steps = false;               ///< the payment steps by the rate path
  int firstChangeMonth = 0;         ///< zero: the payment never changes
  std::int64_t highestPayment = 0;  ///< cents: the most the principal and interest can be
  int highestFrom = 0;              ///< the first month it can be that much
};

/// Paid in the first 60 payments.
struct InFiveYears {
  std::int64_t paid = 0;       ///< principal, interest, mortgage insurance and the loan costs
  std::int64_t principal = 0;  ///< principal paid off
};

struct LoanEstimate {
  std::vector<PaymentColumn> projected;
  std::optional<RateTable> rates;
  std::optional<PaymentTable> payments;
  InFiveYears inFiveYears;
  std::int64_t totalInterestPercent = 0;             ///< thousandths of a percent: total interest over the loan amount
  std::optional<std::int64_t> annualPercentageRate;  ///< thousandths of a percent, when it was computed
  MonthlyEscrow escrow;
  std::int64_t loanCosts = 0;  ///< the prepaid finance charge
};

/// What the figures are made of: the loan's schedule, and for capped rates the schedules of its highest and
/// lowest rate paths (empty for a loan whose payment is known).
struct EstimateInput {
  std::int64_t loanAmount = 0;
  std::vector<PeriodRow> schedule, highest, lowest;
  std::optional<CappedRates> rates;
  Rate noteRate;
  int interestOnlyMonths = 0;
  bool balloon = false;  ///< the final period is a balloon payment
  MonthlyEscrow escrow;
  std::int64_t loanCosts = 0;
  std::optional<std::int64_t> annualPercentageRate;
};

LoanEstimate loanEstimateOf(const EstimateInput& input);

/// The columns of the projected payments by the Loan Estimate's choice: a column starts in the first year and
/// in each year in which the payment's range changes or the mortgage insurance ends; with more than four, the
/// insurance's end goes first, then the fourth column takes every year after it. A balloon payment takes the last
/// column of its own, so the years before it have three.
std::vector<PaymentColumn> projectedPayments(const EstimateInput& input);

/// The input of a computed loan: its request (its schedule and rate), and through `engine` the schedules of the
/// highest and lowest paths of capped rates; the loan costs are the prepaid finance charge.
EstimateInput estimateInputOf(const LoanTerms& loan, const EngineTerms& sent, ConstBytes computed,
                              const EngineEntry& engine);

/// The widest line of loanEstimateLines.
inline constexpr std::size_t kEstimateWidth = 78;

/// The figures as lines of at most kEstimateWidth characters, as every front shows them.
std::vector<std::string> loanEstimateLines(const LoanEstimate& estimate);

}  // namespace kv::loan
