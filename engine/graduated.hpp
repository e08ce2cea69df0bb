#pragma once
/// Graduated payment plans: the factor service's payment for each plan year.

#include "loan_request.hpp"
#include "service_calls.hpp"

#include <array>

namespace kv::engine {

struct LoanCall;
struct ScheduleRun;

/// The graduated-payment factor request passed to the factor service.
inline constexpr std::size_t kGpmRequestSize = 20;

/// The plan's factor request, filled once and asked again for each plan year.
struct GraduatedState {
  UDecimal<2, 0> year;  // zero: no plan year asked yet
  std::array<unsigned char, kGpmRequestSize> request{};
};

/// The graduated plan a payment step uses: the loan type's digit, or the engine's plans 6 and 7 by variant.
char graduatedPlanFor(char loanType, UDecimal<1, 0> gpmVariant);

/// The first plan year's payment of graduated plan `plan` ('1'..'7') from the factor service.
Money graduatedFirstPayment(GraduatedState& state, ServiceCalls& services, char plan, Money amount, Rate rate,
                            Term term);

/// At a plan year change: the next plan year's payment becomes the payment in force.
void graduatedYearChange(LoanCall& call, ScheduleRun& run);

/// The first period after `period` that may begin a plan year: 13, 25, 37, ...
constexpr std::int64_t graduatedNextChange(std::int64_t period) {
  return period < 12 ? 13 : period + 12 - (period - 1) % 12;
}

}  // namespace kv::engine
