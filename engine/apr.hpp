#pragma once
/// The annual percentage rate of a scheduled loan.

#include "loan_request.hpp"
#include "rate_trial.hpp"
#include "service_calls.hpp"

namespace kv::engine {

/// What the rate search reads besides the schedule.
struct AprTerms {
  LoanType type = LoanType::Fixed;
  Rate noteRate;  // the rate in force when the schedule ended: the search starts from it
  Money loanAmount;
  Money prepaidFinanceCharge;
  std::array<char, 6> dateFrom{};
  std::array<char, 6> dateTo{};
  char insuranceBasis = 'F';
  Forms forms = kBuiltForms;
};

/// The search's inputs once the schedule, the dates and the charges are read.
struct AprSearch {
  Rate noteRate;
  Money loanAmount;
  Money financed;  // above zero
  UDecimal<2, 2> rateDivisor;
  std::int64_t oddDays = 0;
  FirstPeriod first = FirstPeriod::Squared;  // Own for the rows' groups of a schedule with extra payments
  Forms forms = kBuiltForms;
};

/// The rate at which the groups' present value comes within 5.00 of the amount financed and within what 0.001 point
/// moves it, or the rate that repeats one of the two before it.
Rate searchRate(const AprSearch& search, const std::vector<PaymentGroup>& groups);

/// The annual percentage rate of the schedule, with the odd-days discount from the date service.
Rate annualPercentageRate(const AprTerms& terms, const ScheduleResult& schedule, ServiceCalls& services);

}  // namespace kv::engine
