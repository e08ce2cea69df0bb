#pragma once
/// What a loan has cost the borrower period by period, and the period from which one loan has cost less than
/// another for good. The cost is the loan's costs and the interest and premiums paid: what the payments do not
/// put into principal, so loans of different terms and payments weigh alike.

#include "loan/loan_outcome.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace kv::loan {

/// The cost through each period, from `costs` before any payment (at 0) to the loan's last period: the interest
/// and premiums of the periods after `periodsBefore` added one by one.
std::vector<std::int64_t> costToDate(const LoanOutcome& loan, std::int64_t costs, int periodsBefore = 0);

/// The first period (1 or later) from which `other` has cost less than `base` in that period and every one after
/// it (a loan paid off costs no more); none when it never stays below. The shorter list is read past its end
/// at its last figure.
std::optional<int> breakEvenPeriod(const std::vector<std::int64_t>& base, const std::vector<std::int64_t>& other);

}  // namespace kv::loan
