#pragma once
/// The results of one computed loan read out of its request, for every output format.

#include "loan_run.hpp"
#include "loan_sheet.hpp"

#include "loan/disclosure.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::kvcalc {

struct ScheduleLine {
  int period = 0;
  std::int64_t principal = 0, interest = 0, insurance = 0, payment = 0, balance = 0;  // cents
  std::int64_t extra = 0;                 // cents: the extra principal paid after the payment
  std::optional<loan::CalendarDate> due;  ///< with a first payment date
};

struct StreamGroup {
  std::int64_t count = 0;
  std::int64_t amount = 0;  // cents: payment plus premium over the group
};

struct RateStep {
  std::int64_t rate = 0, rateMonths = 0, amortMonths = 0;
  char basis = ' ';
};

/// A premium row the schedule includes: percent a year in ten-thousandths, and its periods.
struct InsuranceRate {
  std::int64_t rate = 0, months = 0;
};

struct LoanFigures {
  std::string loanTypeName;            ///< the 30-character name, blanks trimmed
  std::vector<std::string> typeNames;  ///< the --type names of the ticked boxes ("fixed" when none)
  char loanType = ' ';
  char adjustableFlag = ' ';
  std::int64_t termMonths = 0, balloonMonths = 0;  ///< as the engine returned them
  std::int64_t rate = 0, amount = 0;
  std::int64_t payment = 0;
  std::int64_t totalPrincipal = 0, totalInterest = 0, totalPaid = 0, totalInsurance = 0, highestBalance = 0;
  std::int64_t subsidyTotal = 0;
  std::int64_t annualPercentageRate = 0;
  std::vector<StreamGroup> stream;
  char insuranceBasis = ' ';                   ///< as the engine used it: "F", "L", "A" or " " for none
  std::vector<InsuranceRate> insuranceRates;   ///< the rows with periods, none without a basis
  std::vector<RateStep> rateSteps;             ///< the step rows after the call (the rate path of an adjustable loan)
  std::vector<ScheduleLine> schedule;          ///< periods 1 to the final period
  bool hasExtras = false;                      ///< --extra given: the extra column and the comparison are shown
  std::int64_t totalExtra = 0;                 ///< also counted in totalPaid
  WithoutExtra withoutExtra;                   ///< the same loan without the extras, with hasExtras
  loan::Disclosure disclosure;                 ///< the borrower's summary
  std::vector<std::string> todaysSummary;      ///< the summary's lines for today's terms (rates, insurance, escrow)
  std::optional<loan::LoanEstimate> estimate;  ///< with --loan-estimate
};

LoanFigures figuresOf(const LoanSheet& loan, const LoanResult& result);

/// The premium basis and rates the figures include, a row a text: "F, 0.2500 % a year for 360 periods", then
/// "0.5000 % a year for 120 periods" for each further row; "none" without a basis.
std::vector<std::string> insuranceTexts(const LoanFigures& figures);

/// The --type names of the boxes ticked.
std::vector<std::string> typeNamesOf(const std::array<bool, 12>& boxes);

}  // namespace kv::kvcalc
