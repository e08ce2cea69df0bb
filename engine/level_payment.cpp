#include "level_payment.hpp"

namespace kv::engine {

namespace {
const Work kOne9 = pow10(9);  // 1 in nine fraction digits
}

request::Money levelPayment(request::Rate lpRate, request::Term lpTerm, request::Money lpAmount, PeriodBasis basis) {
  request::Money payment;
  if (lpRate.isZero() || lpTerm.isZero() || lpAmount.isZero()) return payment;

  // periodic rate in ten places, truncated; bi-weekly adjustable uses 26.0714 periods a year
  const Work rateDigits(lpRate.units() < 0 ? -lpRate.units() : lpRate.units());
  Scaled i10 = basis == PeriodBasis::Monthly ? Scaled{rateDigits * pow10(5) / 12, 10}
                                             : Scaled{rateDigits * pow10(9) / 260714, 10};
  i10 = keepLow(i10, 10);
  UDecimal<1, 9> i;
  assignRounded(i, i10);

  const Work onePlusI = kOne9 + Work(i.units());
  UDecimal<1, 9> v;
  assign(v, Scaled{pow10(18) / onePlusI, 9});

  const std::int64_t n = lpTerm.units();
  if (n == 1) {
    // one period: the whole amount plus one period's interest
    assignRounded(payment, work(lpAmount) * Scaled{onePlusI, 9});
    return payment;
  }

  // v and every power of it lie in [0, 1], nine decimals: the exact product stays below 10^18
  const std::int64_t vUnits = v.units();
  std::int64_t wUnits = vUnits;
  for (std::int64_t k = 1; k < n; ++k) {
    const std::int64_t tenPlaces = wUnits * vUnits / 100000000;  // truncated to ten places
    wUnits = (tenPlaces + 5) / 10;  // rounded half up to nine; never above 1, so the units digit is all that is kept
  }
  const UDecimal<1, 9> w = UDecimal<1, 9>::fromUnits(wUnits);

  UDecimal<1, 9> d;
  assign(d, Scaled{kOne9, 9} - work(w));
  if (d.isZero()) return payment;

  UDecimal<0, 10> fTruncated;
  assign(fTruncated, divide(work(i), work(d), 10));
  UDecimal<0, 9> f;
  assignRounded(f, fTruncated);

  const Scaled product = rescale(work(lpAmount) * work(f), 5);
  assignRounded(payment, product);
  return payment;
}

}  // namespace kv::engine
