#pragma once
/// The whole computation of one request on values: what KORVALD1 does between reading and writing its record.

#include "loan_request.hpp"
#include "service_calls.hpp"

namespace kv::engine {

/// Payment, schedule and annual percentage rate as the request code asks, with the services reached through
/// `services`.
LoanResult computeLoan(const LoanRequest& request, ServiceCalls& services);

/// The same, reaching no service: graduated plans get no payment and the dates count no odd days.
LoanResult computeLoan(const LoanRequest& request);

}  // namespace kv::engine
