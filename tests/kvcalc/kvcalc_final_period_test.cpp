// The one final-period reader, which tests each balance on its bytes, against the reference form: every balance
// decoded as a number.
#include "final_period.hpp"
#include "kvcalc_oracle.hpp"

#include "worksheet/worksheet.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>

namespace kv::kvcalc::testing {
namespace {

namespace row = rq::schedule_row;

// The reference form: the first row whose decoded balance is not above zero.
int decodedFinalPeriod(ConstBytes request) {
  for (std::size_t n = 1; n <= rq::schedule.count; ++n)
    if (read(request, rq::schedule.at(n, row::balance)).units() <= 0) return static_cast<int>(n);
  return static_cast<int>(rq::schedule.count);
}

struct Compared {
  std::unique_ptr<worksheet::Worksheet> sheet = std::make_unique<worksheet::Worksheet>();
  void expectSame(const std::string& what) const {
    ASSERT_EQ(engine::finalPeriod(ConstBytes(sheet->request)), decodedFinalPeriod(ConstBytes(sheet->request))) << what;
  }
};

OracleLoan randomLoan(std::mt19937& rng) {
  static constexpr std::array kTypes{' ', 'B', 'C', 'E', 'G', 'I', 'S', 'J'};
  const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
  static thread_local std::string term, balloon;
  term = std::to_string(pick(1, 700));
  term.insert(0, 3 - term.size(), '0');
  balloon = pick(0, 3) == 0 ? std::to_string(pick(100, 999)) : "000";
  OracleLoan loan{.term = term.c_str(),
                  .balloon = balloon.c_str(),
                  .rate = pick(0, 25000),
                  .amount = pick(0, 3) == 0 ? pick(0, 100000) : pick(0, 999999999)};
  loan.type = kTypes[static_cast<std::size_t>(pick(0, kTypes.size() - 1))];
  if (loan.type == 'C' || loan.type == 'S' || loan.type == 'J') {
    for (int k = pick(1, 4); k > 0; --k) {
      loan.steps.push_back({pick(0, 20000), pick(0, 120), pick(0, 700), pick(0, 1) == 0 ? 'O' : 'R'});
    }
  }
  if (loan.type == 'E') {
    loan.qualifyingRate = pick(0, 20000);
    loan.paymentChange = pick(0, 30);
  }
  if (loan.type == ' ' && pick(0, 3) == 0) {
    loan.adjustable = true;
    loan.arm = ArmTerms{pick(0, 3000), pick(0, 3000), pick(0, 8000), pick(8000, 25000), pick(0, 10000), pick(1, 60),
                        pick(1, 24),   pick(1, 60),   pick(1, 24),   pick(100, 150),    pick(0, 25000)};
  }
  if (pick(0, 4) == 0) loan.insuranceRates = {{pick(0, 9999), pick(0, 360)}};
  if (pick(0, 3) == 0) loan.enteredPayment = pick(1, 2000000);
  return loan;
}

TEST(FinalPeriod, ByteTestEqualsTheDecodedBalancesOnRandomEngineResults) {
  std::mt19937 rng(20);
  Compared c;
  for (int i = 0; i < 3000; ++i) {
    const Request r = oracle(randomLoan(rng));
    std::copy(r.bytes().begin(), r.bytes().end(), c.sheet->request.begin());
    c.expectSame("loan " + std::to_string(i));
  }
}

// Bytes no engine writes still read as decoding reads them: not packed decimal is zero, B and D are negative.
TEST(FinalPeriod, ByteTestEqualsTheDecodedBalancesOnEveryKindOfBalanceBytes) {
  using Balance = std::array<unsigned char, 5>;
  const std::array<Balance, 17> kBalances{{
      {0x00, 0x00, 0x00, 0x01, 0x0C},  // 0.01
      {0x99, 0x99, 0x99, 0x99, 0x9F},  // the largest, unsigned sign F
      {0x00, 0x00, 0x00, 0x10, 0x0A},  // A and E are positive too
      {0x00, 0x00, 0x00, 0x10, 0x0E},
      {0x01, 0x00, 0x00, 0x00, 0x0C},  // only the first digit
      {0x00, 0x00, 0x00, 0x00, 0x0C},  // zero
      {0x00, 0x00, 0x00, 0x00, 0x0D},  // negative zero
      {0x00, 0x00, 0x00, 0x00, 0x1D},  // -0.01
      {0x50, 0x00, 0x00, 0x00, 0x0B},  // B is negative
      {0x00, 0x00, 0x00, 0x01, 0x05},  // no sign nibble
      {0x00, 0x00, 0x00, 0x01, 0x09},
      {0x0A, 0x00, 0x00, 0x01, 0x0C},  // a digit above 9, low nibble
      {0xA0, 0x00, 0x00, 0x01, 0x0C},  // high nibble
      {0x00, 0x00, 0x00, 0x01, 0xAC},  // in the last byte's digit
      {0x00, 0x00, 0x00, 0x00, 0x00},  // binary zero
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x12, 0x34, 0x56, 0x78, 0x9C},
  }};
  Compared c;
  const Request filled = oracle(OracleLoan{.rate = 10500, .amount = 10000000});
  std::mt19937 rng(7);
  for (std::size_t k = 0; k < kBalances.size(); ++k) {
    for (const std::size_t n : {1u, 2u, 180u, 359u, 360u, 361u, 700u}) {
      std::copy(filled.bytes().begin(), filled.bytes().end(), c.sheet->request.begin());
      const Bytes b = bytesOf(Bytes(c.sheet->request), rq::schedule.at(n, row::balance).info);
      std::copy(kBalances[k].begin(), kBalances[k].end(), b.begin());
      // the neighbouring payment bytes must not count
      bytesOf(Bytes(c.sheet->request), rq::schedule.at(n, row::payment).info)[0] = static_cast<unsigned char>(rng());
      c.expectSame("balance " + std::to_string(k) + " in row " + std::to_string(n));
    }
  }
  // rows here and there random: mostly not packed decimal
  for (int i = 0; i < 2000; ++i) {
    std::copy(filled.bytes().begin(), filled.bytes().end(), c.sheet->request.begin());
    for (std::size_t n = 1; n <= rq::schedule.count; ++n) {
      const Bytes b = bytesOf(Bytes(c.sheet->request), rq::schedule.at(n, row::balance).info);
      const unsigned which = rng() % 64;
      if (which == 0) {
        for (unsigned char& x : b) x = static_cast<unsigned char>(rng());
      } else if (which == 1) {
        b[rng() % 5] = static_cast<unsigned char>(rng());
      }
    }
    c.expectSame("random row bytes " + std::to_string(i));
  }
}

}  // namespace
}  // namespace kv::kvcalc::testing
