/*
 * Checks how stored digit strings, integer units and displayed text convert into one another for
 * each field form. A table of cases drives the parameterized test, which turns stored text into a
 * padded field. The remaining tests start from integers in the form's smallest unit, so 7125
 * becomes 07125 in storage and 7.125 in a message. No state is shared between tests.
 */
#include "screen/display_form.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace kv::screen {
namespace {

struct FormCase {
  // Becomes the gtest name suffix, so it must be unique and use only letters, digits and
  // underscores.
  std::string_view id;
  FormId form;
  std::string_view stored;
  int width;
  // Includes the padding: every blank counts in the exact comparison.
  std::string_view shown;
};

std::ostream& operator<<(std::ostream& os, const FormCase& c) {
  return os << c.id << ": stored \"" << c.stored << "\" -> \"" << c.shown << "\"";
}

// Zero depends on the form: whole numbers go blank, rates keep 0.000 and money keeps only .00.
constexpr std::array kFormCases{
    FormCase{"whole_zero", FormId::Whole30, "000", 3, "   "},
    FormCase{"whole_7", FormId::Whole30, "007", 3, "  7"},
    FormCase{"zerofill", FormId::ZeroFilled30, "013", 3, "013"},
    FormCase{"rate", FormId::Rate23, "07125", 6, " 7.125"},
    FormCase{"rate_zero", FormId::Rate23, "00000", 6, " 0.000"},
    FormCase{"rate_12", FormId::Rate23, "12500", 6, "12.500"},
    FormCase{"pctrate", FormId::PercentRate23, "07125", 7, "07.125%"},
    FormCase{"pctrate_min", FormId::PercentRate23, "00001", 7, "00.001%"},
    FormCase{"money", FormId::Money72, "015000000", 13, "$  150,000.00"},
    FormCase{"money_zero", FormId::Money72, "000000000", 13, "$         .00"},
    FormCase{"longmoney", FormId::LongMoney112, "0000123456789", 17, "     1,234,567.89"},
    FormCase{"version", FormId::LongMoney32, "00100", 6, "  1.00"},
    FormCase{"date", FormId::Date60, "011599", 8, "01/15/99"},
    FormCase{"period_zero", FormId::Period30, "000", 3, "   "},
    FormCase{"period", FormId::Period30, "021", 3, " 21"},
    FormCase{"step", FormId::StepNumber20, "03", 2, " 3"},
    FormCase{"signed_neg", FormId::SignedMoney72, "00001234%", 13, "      123.45-"},
    FormCase{"signed15", FormId::SignedMoney92, "00000000000", 15, "           .00 "},
    FormCase{"premium", FormId::PremiumRate14, "02500", 6, "0.2500"},
    FormCase{"premium_zero", FormId::PremiumRate14, "00000", 6, "0.0000"},
    FormCase{"premium_top", FormId::PremiumRate14, "99999", 6, "9.9999"},
    FormCase{"text_padded", FormId::AsStored, "AB", 4, "AB  "},
    FormCase{"text_controls", FormId::AsStored, "A\x1b[2J", 5, "A?[2J"},
    FormCase{"text_high", FormId::AsStored, "\xe9t\xe9", 3, "?t?"},
};

class Form : public ::testing::TestWithParam<FormCase> {};

TEST_P(Form, ShowsTheStoredValue) {
  const FormCase& c = GetParam();
  EXPECT_EQ(showStored(c.form, c.stored, c.width), c.shown) << c;
  // Text has no width of its own; the AsStored rows ask for 4, 5 and 3.
  if (isNumeric(c.form)) {
    EXPECT_EQ(formWidth(c.form), c.width) << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Form, ::testing::ValuesIn(kFormCases),
                         [](const auto& i) { return std::string(i.param.id); });

TEST(StoredForm, DigitsRoundTripWithTheSignInTheLastByte) {
  EXPECT_EQ(storedFromUnits(FormId::Rate23, 7125), "07125");
  EXPECT_EQ(storedFromUnits(FormId::Money72, 15000000), "015000000");
  // Three digits fit, so the leading 1 of 1360 is dropped without an error.
  EXPECT_EQ(storedFromUnits(FormId::Whole30, 1360), "360");
  // The final 5 and the minus sign share one byte, stored as %.
  EXPECT_EQ(storedFromUnits(FormId::SignedMoney72, -12345), "00001234%");
  EXPECT_EQ(storedFromUnits(FormId::Rate23, -7125), "07125");  // unsigned forms keep the magnitude
  // Eleven nines fill every digit of this form, in both signs.
  for (std::int64_t v : {0LL, 1LL, -1LL, 99999999999LL, -99999999999LL}) {
    EXPECT_EQ(storedUnits(FormId::SignedMoney92, storedFromUnits(FormId::SignedMoney92, v)), v) << v;
  }
}

TEST(StoredForm, PlainValuesForMessages) {
  EXPECT_EQ(plainValue(FormId::ZeroFilled30, 13), "13");
  EXPECT_EQ(plainValue(FormId::Rate23, 7125), "7.125");
  EXPECT_EQ(plainValue(FormId::Rate23, 5), "0.005");
  EXPECT_EQ(plainValue(FormId::Money72, 0), "0.00");
  // 10100 has lost its leading zero; six digits, 010100, give month, day and year.
  EXPECT_EQ(plainValue(FormId::Date60, 10100), "01/01/00");
  EXPECT_EQ(plainValue(FormId::PremiumRate14, 2500), "0.2500");
}

}  // namespace
}  // namespace kv::screen
