#pragma once
// The floor the fixed loan's request "B" is measured against: the arithmetic of its 360-period payment and schedule
// with premiums, in plain 128-bit integers and nothing else.

#include "decimal/int128.hpp"

#include <array>
#include <cstddef>

namespace kv::bench {

struct Baseline128 {
  std::array<long long, 5 * 360> rows{};
  long long totalPaid = 0, totalInsurance = 0;
};

inline void baseline128(Baseline128& out) {
  using I = Int128;
  const I rate = 10500, amount = 10000000, insurance = 2500;
  const I i10 = rate * 100000 / 12;
  const I i = (i10 + 5) / 10;
  const I v = I(1000000000000000000LL) / (1000000000 + i);
  I w = v;
  for (int k = 1; k < 360; ++k) w = (w * v / 100000000 + 5) / 10;
  const I d = 1000000000 - w;
  const I f = (i * 10000000000LL / d + 5) / 10;
  const I payment = (amount * f / 1000000 + 500) / 1000;  // cents from five places
  I balance = amount, totalPaid = 0, totalInsurance = 0;
  out.rows = {};
  for (int k = 0; k < 360 && balance > 0; ++k) {
    const I premium = (balance * insurance + 6000000) / 12000000;
    const I interest = (balance * rate * 1000000000000LL / 12 + 50000000000000000LL) / 100000000000000000LL;
    const I principal = payment - interest;
    balance -= principal;
    totalPaid += payment;
    totalInsurance += premium;
    out.rows[static_cast<std::size_t>(5 * k)] = static_cast<long long>(principal);
    out.rows[static_cast<std::size_t>(5 * k + 1)] = static_cast<long long>(interest);
    out.rows[static_cast<std::size_t>(5 * k + 2)] = static_cast<long long>(premium);
    out.rows[static_cast<std::size_t>(5 * k + 3)] = static_cast<long long>(balance);
    out.rows[static_cast<std::size_t>(5 * k + 4)] = static_cast<long long>(payment);
  }
  out.totalPaid = static_cast<long long>(totalPaid);
  out.totalInsurance = static_cast<long long>(totalInsurance);
}

// The same loan as an analyst's naive loop over int64 cents would run it: the payment's powers and the 360
// periods with their premiums in plain 64-bit integers (every product of the fixed loan fits), each row's five
// figures kept in an array and nothing formatted. "B" does this and writes the record's packed rows too.
struct Baseline64 {
  std::array<long long, 5 * 360> rows{};
  long long totalPaid = 0, totalInsurance = 0;
};

inline void baseline64(Baseline64& out) {
  const long long rate = 10500, amount = 10000000, insurance = 2500;
  const long long i = (rate * 100000 / 12 + 5) / 10;
  const long long v = 1000000000000000000LL / (1000000000 + i);
  long long w = v;
  for (int k = 1; k < 360; ++k) w = (w * v / 100000000 + 5) / 10;
  const long long f = (i * 10000000000LL / (1000000000 - w) + 5) / 10;
  const long long payment = (amount * f / 1000000 + 500) / 1000;
  long long balance = amount, totalPaid = 0, totalInsurance = 0;
  for (int k = 0; k < 360 && balance > 0; ++k) {
    const long long premium = (balance * insurance + 6000000) / 12000000;
    const long long interest = (balance * rate + 600000) / 1200000;
    const long long principal = payment - interest;
    balance -= principal;
    totalPaid += payment;
    totalInsurance += premium;
    long long* row = &out.rows[static_cast<std::size_t>(5 * k)];
    row[0] = principal;
    row[1] = interest;
    row[2] = premium;
    row[3] = balance;
    row[4] = payment;
  }
  out.totalPaid = totalPaid;
  out.totalInsurance = totalInsurance;
}

}  // namespace kv::bench
