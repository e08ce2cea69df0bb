#pragma once
/// The exact rule behind every graduated-payment factor: the payment per unit of loan amount in each
/// year of a plan whose payment rises by a fixed ratio at the start of each of its first anniversary years.

#include <cstdint>
#include <vector>

namespace kv::tools {

/// Growth numerator / denominator is the yearly ratio (43 / 40 for 7.5 %); `increases` years rise.
struct GraduationPlan {
  int growthNumerator = 1;
  int growthDenominator = 1;
  int increases = 0;
};

/// Factor of each year 1 to `years`, times 10^digits and rounded half up once from the exact value.
/// With i = rate / 1200 and v = 1 / (1 + i), year 1's factor is 1 / S, S the sum over months m = 1 to term
/// of g^min(floor((m - 1) / 12), increases) v^m; year y's is g^min(y - 1, increases) times year 1's.
std::vector<std::int64_t> yearFactors(GraduationPlan plan, int rateThousandths, int termMonths, int years, int digits);

}  // namespace kv::tools
