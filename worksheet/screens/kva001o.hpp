#pragma once
/// KVA001O: the property's original value, which ends the mortgage insurance by the loan-to-value ratio, and the
/// yearly amounts paid beside the loan: property taxes and homeowner's insurance in escrow, association dues.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001o {
inline constexpr int kPropertyValue = 1, kEndAtRequest = 2, kPropertyTaxes = 3, kHomeownersInsurance = 4;
inline constexpr int kAssociationDues = 5, kLastField = 5;
}  // namespace kva001o

inline constexpr std::array kKva001oTexts{
    //         row col colour           text
    ScreenText{8, 28, Colour::Heading, "PROPERTY AND ESCROW"},
    ScreenText{10, 26, Colour::Text, "PROPERTY VALUE:"},
    ScreenText{11, 8, Colour::Text, "INSURANCE ENDS AT 80 % ON REQUEST (X):"},
    ScreenText{13, 19, Colour::Text, "YEARLY PROPERTY TAXES:"},
    ScreenText{14, 12, Colour::Text, "YEARLY HOMEOWNER'S INSURANCE:"},
    ScreenText{15, 17, Colour::Text, "YEARLY ASSOCIATION DUES:"},
    ScreenText{17, 10, Colour::Text, "Escrow and dues are not part of the finance charge; without"},
    ScreenText{18, 10, Colour::Text, "a value the mortgage insurance runs its months as entered."},
    ScreenText{24, 32, Colour::Heading, "F3=DONE"},
};

// clang-format off
inline constexpr std::array kKva001oFields{
    //          no row col wid colour         kind            form              allowed next prev autoExit
    ScreenField{1, 10, 43, 13, Colour::Field, Kind::Decimal, FormId::Money72,  "",     2, 5, false, "PROPERTY VALUE"},
    ScreenField{2, 11, 47,  1, Colour::Field, Kind::Choice,  FormId::AsStored, " X",   3, 1, false},
    ScreenField{3, 13, 43, 13, Colour::Field, Kind::Decimal, FormId::Money72,  "",     4, 2, false, "YEARLY PROPERTY TAXES"},
    ScreenField{4, 14, 43, 13, Colour::Field, Kind::Decimal, FormId::Money72,  "",     5, 3, false, "YEARLY HOMEOWNER'S INSURANCE"},
    ScreenField{5, 15, 43, 13, Colour::Field, Kind::Decimal, FormId::Money72,  "",     1, 4, false, "YEARLY ASSOCIATION DUES"},
};
// clang-format on

inline constexpr ScreenDef kKva001o{"KVA001O", kTermScreenAreas, kShortTermFrame, kKva001oTexts, kKva001oFields};
static_assert(fitsOn80x25(kKva001o), "KVA001O does not fit");

}  // namespace kv::worksheet::screens
