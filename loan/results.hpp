#pragma once
/// A computed loan's results as a value, read from the engine's record once: the figures, the schedule rows with
/// their extras and due dates, the payment stream, the rate path, the premium, the disclosure, the comparison
/// without extra payments, and the settlement's payments. Every front and document reads these, never the record.

#include "loan/cashflows.hpp"
#include "loan/compute_loan.hpp"
#include "loan/disclosure.hpp"
#include "loan/loan_estimate.hpp"
#include "loan/terms.hpp"

#include "decimal/codec.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// The final period: the first schedule row whose balance is not above zero, at most one schedule's 700.
/// The viewer, the report and kvcalc show periods 1 to this one.
int finalPeriod(ConstBytes request);

struct ScheduleRow {
  int period = 0;
  std::int64_t principal = 0, interest = 0, insurance = 0, payment = 0, balance = 0;  ///< cents
  std::int64_t extra = 0;           ///< cents: the extra principal paid after the payment
  std::optional<CalendarDate> due;  ///< with a first payment date
};

struct StreamGroup {
  std::int64_t count = 0;
  std::int64_t amount = 0;  ///< cents: payment plus premium over the group
};

struct RateStep {
  std::int64_t rate = 0, rateMonths = 0, amortMonths = 0;
  char basis = ' ';
};

/// A premium row the schedule includes: percent a year in ten-thousandths, and its periods.
struct InsuranceRate {
  std::int64_t rate = 0, months = 0;
};

/// A rate in force from one period to another, both included.
struct RateSegment {
  int firstPeriod = 0, lastPeriod = 0;
  std::int64_t rate = 0;
};

/// The same loan without its extra payments, for the comparison.
struct WithoutExtra {
  int finalPeriod = 0;
  std::int64_t totalInterest = 0, totalPaid = 0;  ///< cents
};

struct Results {
  std::string loanTypeName;            ///< the 30-character name, blanks trimmed
  std::vector<std::string> typeNames;  ///< the type names of the ticked boxes ("fixed" when none)
  char loanType = ' ';
  char adjustableFlag = ' ';
  std::int64_t termMonths = 0, balloonMonths = 0;  ///< as the engine returned them
  std::int64_t rate = 0, amount = 0;
  std::int64_t payment = 0;
  std::int64_t totalPrincipal = 0, totalInterest = 0, totalPaid = 0, totalInsurance = 0, highestBalance = 0;
  std::int64_t subsidyTotal = 0;
  std::int64_t annualPercentageRate = 0;
  std::vector<StreamGroup> stream;
  char insuranceBasis = ' ';                  ///< as the engine used it: "F", "L", "A" or " " for none
  std::vector<InsuranceRate> insuranceRates;  ///< the rows with periods, none without a basis
  std::vector<RateStep> rateSteps;            ///< the step rows after the call (the rate path of an adjustable loan)
  int finalPeriod = 0;
  std::vector<ScheduleRow> schedule;          ///< periods 1 to the final period
  bool hasExtras = false;                     ///< extra payments given: the extra column and the comparison
  std::int64_t totalExtra = 0;                ///< also counted in totalPaid
  WithoutExtra withoutExtra;                  ///< with hasExtras
  std::vector<std::int64_t> balancesWithout;  ///< with hasExtras: the loan without them, periods 1 to its end
  std::vector<RateSegment> ratePath;          ///< an adjustable loan's rates, period 1 to the final period
  Disclosure disclosure;                      ///< the borrower's summary

  std::int64_t enteredPayment = 0;         ///< 0 when the payment was to be calculated
  std::int64_t calculatedPayment = 0;      ///< the engine's own payment for an entered one
  bool enteredPaymentUsed = false;         ///< the entered payment differed and was kept
  std::optional<std::int64_t> oddDays;     ///< with the annual percentage rate: the first period's days beyond 30
  std::vector<std::string> warnings;       ///< the engine's console lines, each once, then the loan's own warnings
  std::vector<std::string> loanWarnings;   ///< the loan's own warnings read from the record, as the summary lists them
  std::vector<std::string> todaysSummary;  ///< the summary's lines for today's terms (rates, insurance, escrow)
  std::optional<LoanEstimate> estimate;    ///< when the Loan Estimate's figures are asked for
  std::vector<RatePeriod> cappedRatePath;  ///< with capped rates: the projected path the engine was sent
  std::optional<InsuranceEnd> insuranceEnd;  ///< with a property value
};

/// The rate in force over periods 1 to `finalPeriod`, as the engine left it in the step rows: an adjustable
/// loan's projected rates, a step loan's steps.
std::vector<RateSegment> ratePathOf(ConstBytes request, int finalPeriod);

/// The results of a computed request of `terms`, with the computation's settlement and extras; `console` holds
/// the engine's console lines of the computation.
Results resultsOf(const LoanTerms& terms, ConstBytes request, const Computation& computation,
                  const std::vector<std::string>& console);

/// The same from the extras' outcome alone (a front that settles the payment its own way).
Results resultsOf(const LoanTerms& terms, ConstBytes request, const ExtraOutcome& extras);

/// What the extra payments save, as the borrower's summary tells it.
ExtraSummary extraSummaryOf(const Results& results);

/// The premium basis and rates the results include, a row a text: "F, 0.2500 % a year for 360 periods", then
/// "0.5000 % a year for 120 periods" for each further row; "none" without a basis.
std::vector<std::string> insuranceTexts(const Results& results);

}  // namespace kv::loan
