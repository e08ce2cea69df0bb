// One worksheet serves every line of a thread: nothing of one loan may reach the next.
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kv::kvcalc::testing {
namespace {

// Names 23 columns, and every loan below has to carry 22 commas to match, with empty fields for
// what it does not set. Steps and insurance rates hold several entries in one field, parted by
// semicolons.
constexpr const char* kHeader =
    "amount,rate,term,balloon,payment,use-calculated,type,step,index,margin,rate-increase-cap,first-rate-change,"
    "rate-change-frequency,first-payment-change,payment-change-frequency,qualifying-rate,insurance,insurance-rate,"
    "apr,loan-date,first-payment,prepaid-finance-charge,description\n";

// Loans that fill different parts of the worksheet and the record, each followed by plainer ones.
constexpr std::array<const char*, 12> kLoans{
    "100000,10,360,,,,step,8:12:360:O;9:12:360:R;10:336:360:R,,,,,,,,,,,,,,,",
    "100000,10.5,360,,,,,,,,,,,,,,,,,,,,",
    "100000,8,360,,,,adjustable,,5,2.75,2,12,12,12,12,,,,,,,,",
    "80000,9.25,240,120,,,,,,,,,,,,,L,0.5000:120;0.2500:120,yes,010190,031590,1500,a loan;with two lines",
    "50000,9,180,,,,biweekly+adjustable,,5,3,1,12,12,12,12,,,,,,,,",
    "60000,11,300,,600.00,,,,,,,,,,,,,,yes,,,,",
    "100000,10,360,,,,equal,,,,,,,,,12,,,,,,,",
    "60000,11,300,,600.00,yes,,,,,,,,,,,none,,,,,,",
    "100000,10,360,,,,interest-only+step,9:60:360:O;10:300:300:O,,,,,,,,,,,,,,,",
    "75000,9.5,360,,,,buydown,7.5:12:360:O;8.5:12:360:O;9.5:336:360:O,,,,,,,,,,,,,,,",
    "100000,10,360,,,,gpm3,,,,,,,,,,,,,,,,",
    "100000,10.5,360,,,,,,,,,,,,,,,,,,,,",
};

// Cuts the leading number but keeps the comma after it. A loan run alone has a different line
// number than in the full batch, so the numbers can't be compared. A result without a comma would
// make substr throw.
std::string withoutLineNumber(const std::string& result) { return result.substr(result.find(',')); }

TEST(KvcalcBatchSheet, EveryLineComesOutAsWhenItIsTheOnlyOne) {
  std::string all = kHeader;
  for (const char* loan : kLoans) all += std::string(loan) + "\n";
  // One job keeps all twelve loans on a single thread and so on one worksheet. With more jobs they
  // could be spread out, and a leftover might go unseen.
  const ToolRun together = runKvcalc({"--batch", "-", "--jobs", "1"}, RunOptions{.input = all});
  ASSERT_EQ(together.status, 0) << together.err;
  const auto lines = linesOf(together.out);
  // One result per loan plus the header line, which is why the loan at index i is found at lines[i
  // + 1].
  ASSERT_EQ(lines.size(), kLoans.size() + 1);
  for (std::size_t i = 0; i < kLoans.size(); ++i) {
    const ToolRun alone = runKvcalc({"--batch", "-"}, RunOptions{.input = std::string(kHeader) + kLoans[i] + "\n"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    const auto single = linesOf(alone.out);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(withoutLineNumber(lines[i + 1]), withoutLineNumber(single[1])) << kLoans[i];
  }
}

}  // namespace
}  // namespace kv::kvcalc::testing
