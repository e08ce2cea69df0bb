#pragma once
/// KVA001D: the loan's dates, its prepaid finance charge and its mortgage insurance premium.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001d {
inline constexpr int kLoanDate = 1, kFirstPaymentDate = 2, kPrepaidCharge = 3;
/// The last of the dates and charge: the fields the loan file's DATE field holds.
inline constexpr int kLastDateField = kPrepaidCharge;
/// The premium basis: "N" none, "F" on the balance, "L" on the loan amount, "A" on the balance once a year.
inline constexpr int kPremiumBasis = 4;
inline constexpr int kPremiumRows = 12;
/// Premium row r (1..12): its rate, percent a year, and its months.
constexpr int premiumRateField(int r) { return 3 + 2 * r; }
constexpr int premiumMonthsField(int r) { return 4 + 2 * r; }
constexpr int premiumRowOf(int field) { return (field - 3) / 2; }
inline constexpr int kLastField = premiumMonthsField(kPremiumRows);
/// Rows 1 to 6 stand in the left half, 7 to 12 in the right, from this screen row on.
inline constexpr int kFirstPremiumRow = 17;
}  // namespace kva001d

inline constexpr std::array kKva001dTexts{
    //         row col colour           text
    ScreenText{8, 24, Colour::Heading, "LOAN DATES, CHARGES AND INSURANCE"},
    ScreenText{10, 31, Colour::Text, "LOAN DATE:"},
    ScreenText{11, 22, Colour::Text, "FIRST PAYMENT DATE:"},
    ScreenText{12, 18, Colour::Text, "PREPAID FINANCE CHARGE:"},
    ScreenText{13, 11, Colour::Text, "A first payment date also gives the APR and each due date."},
    ScreenText{15, 16, Colour::Text, "MORTGAGE INSURANCE BASIS:"},
    ScreenText{15, 46, Colour::Text, "(N none, F, L or A)"},
    ScreenText{16, 13, Colour::Text, "PREMIUM %  MONTHS"},
    ScreenText{16, 47, Colour::Text, "PREMIUM %  MONTHS"},
    ScreenText{17, 10, Colour::Text, "1."},
    ScreenText{18, 10, Colour::Text, "2."},
    ScreenText{19, 10, Colour::Text, "3."},
    ScreenText{20, 10, Colour::Text, "4."},
    ScreenText{21, 10, Colour::Text, "5."},
    ScreenText{22, 10, Colour::Text, "6."},
    ScreenText{17, 44, Colour::Text, "7."},
    ScreenText{18, 44, Colour::Text, "8."},
    ScreenText{19, 44, Colour::Text, "9."},
    ScreenText{20, 43, Colour::Text, "10."},
    ScreenText{21, 43, Colour::Text, "11."},
    ScreenText{22, 43, Colour::Text, "12."},
    ScreenText{24, 32, Colour::Heading, "F3=DONE"},
};

namespace detail {
constexpr int nextDateField(int n) { return n == kva001d::kLastField ? 1 : n + 1; }
constexpr int previousDateField(int n) { return n == 1 ? kva001d::kLastField : n - 1; }

// The dates, the charge and the basis, then each premium row's rate and months, down the left half first.
constexpr std::array<ScreenField, kva001d::kLastField> datesScreenFields() {
  using namespace kva001d;
  std::array<ScreenField, kLastField> f{};
  // clang-format off
  //          no                 row col wid colour         kind           form             allowed
  f[0] = ScreenField{kLoanDate,         10, 43,  8, Colour::Field, Kind::Date,    FormId::Date60,  kDates,
                     nextDateField(1), previousDateField(1), false};
  f[1] = ScreenField{kFirstPaymentDate, 11, 43,  8, Colour::Field, Kind::Date,    FormId::Date60,  kDates,
                     nextDateField(2), previousDateField(2), false};
  f[2] = ScreenField{kPrepaidCharge,    12, 43, 13, Colour::Field, Kind::Decimal, FormId::Money72, "",
                     nextDateField(3), previousDateField(3), false, "PREPAID FINANCE CHARGE"};
  f[3] = ScreenField{kPremiumBasis,     15, 43,  1, Colour::Field, Kind::Choice,  FormId::AsStored, "NFLA",
                     nextDateField(4), previousDateField(4), false, "MORTGAGE INSURANCE BASIS"};
  // clang-format on
  for (int r = 1; r <= kPremiumRows; ++r) {
    const int row = kFirstPremiumRow + (r - 1) % 6;
    const int column = r <= 6 ? 13 : 47;
    const int rate = premiumRateField(r), months = premiumMonthsField(r);
    f[static_cast<std::size_t>(rate - 1)] = ScreenField{rate,
                                                        row,
                                                        column,
                                                        6,
                                                        Colour::Field,
                                                        Kind::Decimal,
                                                        FormId::PremiumRate14,
                                                        "",
                                                        nextDateField(rate),
                                                        previousDateField(rate),
                                                        false,
                                                        "PREMIUM %"};
    f[static_cast<std::size_t>(months - 1)] = ScreenField{months,
                                                          row,
                                                          column + 11,
                                                          3,
                                                          Colour::Field,
                                                          Kind::Whole,
                                                          FormId::Whole30,
                                                          "",
                                                          nextDateField(months),
                                                          previousDateField(months),
                                                          false,
                                                          "PREMIUM MONTHS"};
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001dFields = detail::datesScreenFields();

inline constexpr ScreenDef kKva001d{"KVA001D", kTermScreenAreas, kTallTermFrame, kKva001dTexts, kKva001dFields};
static_assert(fitsOn80x25(kKva001d), "KVA001D does not fit");

}  // namespace kv::worksheet::screens
