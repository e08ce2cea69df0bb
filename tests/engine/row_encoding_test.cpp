// The schedule rows' bytes: the kernel that writes rows following from one another (writeFollowingRows, behind
// encodeResult) against the reference form, each field of each row written by itself.
#include "request_codec.hpp"

#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kv::engine {
namespace {

namespace rq = request;
namespace sr = rq::schedule_row;
using testing::Rng;

// Rows that mostly follow from one another (principal = payment - interest, balance = the one before less the
// principal), broken now and then the ways the kernel must hand back: a new payment or premium, interest past the
// payment, a negative interest or balance, a balance out of step; the balances run near zero and near the nines.
std::vector<ScheduleRow> randomRows(Rng& rng) {
  std::vector<ScheduleRow> rows;
  const std::int64_t count = rng.in(1, 700);
  std::int64_t balance = rng.chance(20) ? rng.in(999000000, 999999999) : rng.in(0, 999999999);
  std::int64_t payment = rng.in(0, 2000000), premium = rng.in(0, 2500);
  for (std::int64_t n = 0; n < count; ++n) {
    if (rng.chance(3)) payment = rng.chance(10) ? -rng.in(1, 100000) : rng.in(0, 2000000);
    if (rng.chance(3)) premium = rng.chance(10) ? -rng.in(1, 999) : rng.in(0, 99999);
    std::int64_t interest = rng.chance(5) ? -rng.in(1, 100000) : rng.in(0, payment + 1000);
    if (rng.chance(2)) interest = rng.in(0, 999999999);
    const std::int64_t principal = payment - interest;
    std::int64_t next = balance - principal;
    if (rng.chance(3)) next = rng.in(-999999999, 999999999);
    const auto money = [](std::int64_t v) { return Money::fromUnits(v); };
    rows.push_back({money(principal), money(interest), Premium::fromUnits(premium), money(next), money(payment), {}});
    balance = Money::fromUnits(next).units();
  }
  return rows;
}

TEST(KernelForms, FollowingRowsAreWrittenAsEachFieldByItself) {
  Rng rng(0x726f7773ULL);
  std::vector<unsigned char> viaKernel(rq::kSize), byField(rq::kSize);
  for (int n = 0; n < 3000; ++n) {
    LoanResult result;
    result.schedule.rows = randomRows(rng);
    std::fill(viaKernel.begin(), viaKernel.end(), 0);
    encodeResult(result, Bytes(viaKernel));
    byField = viaKernel;
    for (std::size_t k = 1; k <= result.schedule.rows.size(); ++k) {
      unsigned char* row = byField.data() + rq::schedule.row(k).offset;
      const ScheduleRow& v = result.schedule.rows[k - 1];
      writeInRow(row, sr::principal, v.principal);
      writeInRow(row, sr::interest, v.interest);
      writeInRow(row, sr::insurance, v.insurance);
      writeInRow(row, sr::balance, v.balance);
      writeInRow(row, sr::payment, v.payment);
    }
    for (std::size_t at = rq::schedule.offset; at < rq::schedule.offset + rq::schedule.size(); ++at)
      ASSERT_EQ(viaKernel[at], byField[at]) << "case " << n << ", row " << (at - rq::schedule.offset) / sr::kSize + 1;
  }
}

}  // namespace
}  // namespace kv::engine
