#pragma once
/// KVA001D: the loan's dates and its prepaid finance charge.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001d {
inline constexpr int kLoanDate = 1, kFirstPaymentDate = 2, kPrepaidCharge = 3, kLastField = 3;
}  // namespace kva001d

inline constexpr std::array kKva001dTexts{
    //         row col colour           text
    ScreenText{8, 28, Colour::Heading, "LOAN DATES AND CHARGES"},
    ScreenText{11, 31, Colour::Text, "LOAN DATE:"},
    ScreenText{13, 22, Colour::Text, "FIRST PAYMENT DATE:"},
    ScreenText{15, 18, Colour::Text, "PREPAID FINANCE CHARGE:"},
    ScreenText{17, 10, Colour::Text, "With a first payment date F3 also gives the annual percentage"},
    ScreenText{18, 10, Colour::Text, "rate and each payment's due date."},
    ScreenText{24, 32, Colour::Heading, "F3=DONE"},
};

// clang-format off
inline constexpr std::array kKva001dFields{
    //          no row col wid colour         kind            form              allowed          next prev autoExit
    ScreenField{1, 11, 43,  8, Colour::Field, Kind::Date,    FormId::Date60,   kDates,          2, 3, false},
    ScreenField{2, 13, 43,  8, Colour::Field, Kind::Date,    FormId::Date60,   kDates,          3, 1, false},
    ScreenField{3, 15, 43, 13, Colour::Field, Kind::Decimal, FormId::Money72,  "",              1, 2, false, "PREPAID FINANCE CHARGE"},
};
// clang-format on

inline constexpr ScreenDef kKva001d{"KVA001D", kTermScreenAreas, kShortTermFrame, kKva001dTexts, kKva001dFields};
static_assert(fitsOn80x25(kKva001d), "KVA001D does not fit");

}  // namespace kv::worksheet::screens
