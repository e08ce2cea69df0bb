#include "gpm_rule.hpp"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <stdexcept>

namespace kv::tools {

namespace {
using Big = boost::multiprecision::cpp_int;

Big power(int base, int exponent) { return boost::multiprecision::pow(Big(base), static_cast<unsigned>(exponent)); }
}  // namespace

std::vector<std::int64_t> yearFactors(GraduationPlan plan, int rateThousandths, int termMonths, int years, int digits) {
  if (rateThousandths <= 0 || termMonths <= 0 || years <= 0 || digits < 0 || plan.increases < 0 ||
      plan.growthNumerator <= 0 || plan.growthDenominator <= 0) {
    throw std::invalid_argument("plan, rate, term and years must be positive");
  }
  // 1 + i = q / p with the rate in thousandths of a percent a year
  const Big p = 1200 * 1000;
  const Big q = p + rateThousandths;
  const int y = plan.increases;
  const auto weight = [&](int e) { return power(plan.growthNumerator, e) * power(plan.growthDenominator, y - e); };

  // acc = sum over m of weight(e_m) p^(m-1) q^(term-m), so that S = p acc / (den^y q^term)
  Big acc = 0;
  Big pPower = 1;
  for (int m = 1; m <= termMonths; ++m) {
    acc = acc * q + weight(std::min((m - 1) / 12, y)) * pPower;
    pPower *= p;
  }
  const Big denominator = p * acc;
  const Big scale = power(10, digits) * boost::multiprecision::pow(q, static_cast<unsigned>(termMonths));

  std::vector<std::int64_t> factors;
  for (int year = 1; year <= years; ++year) {
    const Big numerator = scale * weight(std::min(year - 1, y));
    const Big rounded = (2 * numerator + denominator) / (2 * denominator);
    factors.push_back(rounded.convert_to<std::int64_t>());
  }
  return factors;
}

}  // namespace kv::tools
