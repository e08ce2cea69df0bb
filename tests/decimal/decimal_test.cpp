/*
 * Checks fixed-point decimal arithmetic by comparing raw integers. A stored decimal is read back
 * through units(), its value counted in steps of its last fraction digit, while intermediate
 * results are a Work integer paired with a scale. Operations that store into a target must fit its
 * size, losing excess high digits and cutting or rounding excess fraction digits. Operations on
 * intermediates are checked for exact digits, scale, rounding and overflow. Some checks run at
 * compile time, so a failure there stops the build.
 */
#include "decimal/decimal.hpp"

#include <gtest/gtest.h>

namespace kv {
namespace {

static_assert(identical(SDecimal<7, 2>::fromUnits(12345), SDecimal<7, 2>::fromUnits(12345)));
static_assert(!identical(SDecimal<7, 2>::fromUnits(1), UDecimal<7, 2>::fromUnits(1)));
static_assert(UDecimal<3, 2>::fromUnits(-1234).units() == 1234, "unsigned keeps the magnitude");
static_assert(SDecimal<5, 0>::fromUnits(100000).units() == 0, "excess integer digits are lost");

// The value is digits divided by ten to the power scale, so val(2789, 3) is 2.789.
Scaled val(std::int64_t digits, int scale) { return Scaled{Work(digits), scale}; }

TEST(Assign, TruncatesAndDropsExcessIntegerDigits) {
  UDecimal<5, 2> u;
  // 123456.789 loses its last fraction digit to truncation and its leading 1 to the five-digit
  // integer part.
  assign(u, val(123456789, 3));
  EXPECT_EQ(u.units(), 2345678);  // 23456.78
  SDecimal<1, 2> s;
  assign(s, val(2789, 3));
  EXPECT_EQ(s.units(), 278);
  assign(s, val(-2789, 3));
  EXPECT_EQ(s.units(), -278);
  SDecimal<5, 2> big;
  assign(big, val(12345678, 2));
  EXPECT_EQ(big.units(), 2345678);
  UDecimal<3, 2> mag;
  assign(mag, val(-1234, 2));
  EXPECT_EQ(mag.units(), 1234);
}

struct RoundCase {
  const char* id;
  std::int64_t digits;
  int scale;
  std::int64_t expected;  // in 1.2
};
class AssignRounded : public testing::TestWithParam<RoundCase> {};
TEST_P(AssignRounded, HalfAwayFromZero) {
  const auto& c = GetParam();
  SDecimal<1, 2> t;
  assignRounded(t, val(c.digits, c.scale));
  EXPECT_EQ(t.units(), c.expected) << c.id;
}
// The cases near a tie show that the whole remainder decides: 2.78499 gives 2.78, where rounding
// first to 2.785 would give 2.79.
INSTANTIATE_TEST_SUITE_P(Cases, AssignRounded,
                         testing::Values(RoundCase{"half", 5, 3, 1}, RoundCase{"negHalf", -5, 3, -1},
                                         RoundCase{"below", 499, 5, 0}, RoundCase{"r2785", 2785, 3, 279},
                                         RoundCase{"rn2785", -2785, 3, -279}, RoundCase{"r278499", 278499, 5, 278}),
                         [](const auto& i) { return std::string(i.param.id); });

TEST(AddSubtract, FormedInTargetSize) {
  UDecimal<5, 0> t = UDecimal<5, 0>::fromUnits(99999);
  // The sum 100000 needs six digits and the target keeps the low five, so it wraps to zero without
  // an error.
  addTo(t, UDecimal<1, 0>::fromUnits(1));
  EXPECT_EQ(t.units(), 0);
  SDecimal<7, 2> m = SDecimal<7, 2>::fromUnits(100);
  subtractFrom(m, SDecimal<7, 2>::fromUnits(100));
  EXPECT_EQ(m.units(), 0);
  EXPECT_FALSE(m.isNegative());
  subtractFrom(m, SDecimal<3, 3>::fromUnits(1239));  // 1.239 truncated after the exact difference
  EXPECT_EQ(m.units(), -123);
}

TEST(Divide, TruncatedOrRounded) {
  EXPECT_EQ(divide(whole(2000), whole(3), 0).digits, 666);
  EXPECT_EQ(divide(whole(2000), whole(3), 0, Rounding::HalfUp).digits, 667);
  EXPECT_EQ(divide(whole(-2000), whole(3), 0).digits, -666);
  EXPECT_EQ(divide(whole(-2000), whole(3), 0, Rounding::HalfUp).digits, -667);
  // 2.5 is an exact tie, so these two lines pin the direction: away from zero for either sign.
  EXPECT_EQ(divide(whole(5), whole(2), 0, Rounding::HalfUp).digits, 3);
  EXPECT_EQ(divide(whole(-5), whole(2), 0, Rounding::HalfUp).digits, -3);
  EXPECT_EQ(divide(whole(1), whole(3), 9).digits, 333333333);
  EXPECT_EQ(divide(whole(1), whole(3), 0, Rounding::HalfUp).digits, 0);
  // dividend with more fraction digits than the quotient needs
  EXPECT_EQ(divide(val(100000, 4), val(3, 0), 2).digits, 333);
}

TEST(Rescale, DownTruncatesOrRounds) {
  EXPECT_EQ(rescale(val(-199, 2), 0).digits, -1);
  EXPECT_EQ(rescale(val(123455, 1), 0, Rounding::HalfUp).digits, 12346);
  EXPECT_EQ(rescale(val(-123455, 1), 0, Rounding::HalfUp).digits, -12346);
  // 12345.49 must round in one step; going through 12345.5 would give 12346.
  EXPECT_EQ(rescale(val(1234549, 2), 0, Rounding::HalfUp).digits, 12345);
}

TEST(Multiply, ExactWithSummedScale) {
  const auto p = work(SDecimal<7, 2>::fromUnits(999999999)) * work(SDecimal<7, 2>::fromUnits(999999999));
  EXPECT_EQ(p.scale, 4);
  EXPECT_EQ(p.digits, Work(999999999) * Work(999999999));
}

TEST(KeepLowAndCompare, SignAndAlignment) {
  EXPECT_EQ(keepLow(val(-123456, 0), 3).digits, -456);
  // 1.0 and 1.00 have different digits and scales, so they are equal only once aligned.
  EXPECT_EQ(compare(val(10, 1), val(100, 2)), std::strong_ordering::equal);
  EXPECT_EQ(compare(SDecimal<3, 0>::fromUnits(-1), UDecimal<1, 2>::fromUnits(1)), std::strong_ordering::less);
  EXPECT_EQ(position(UDecimal<3, 0>::fromUnits(12)), 12);
}

TEST(WorkInteger, ChecksOverflowRatherThanWrapping) {
  // The product would be ten to the 86th, which Work cannot hold. A zero divisor raises the same
  // exception type.
  Work w = pow10(76);
  EXPECT_THROW(w *= pow10(10), std::overflow_error);
  EXPECT_THROW(divide(whole(1), whole(0), 2), std::overflow_error);
}

}  // namespace
}  // namespace kv
