/*
 * Defines the entry screen for an adjustable loan's index, margin, caps, change periods and
 * projected rate, as constant tables joined in one ScreenDef. The fifteen fields form a ring in
 * number order, from 15 back to 1, and the constants in kva001b give code a name for each number.
 * Inputs stand in column 40, two columns after the end of their labels; only the two frequencies
 * stand to the right, in column 69.
 */
#pragma once
/// KVA001B: the adjustable-rate terms.

#include "term_screens_common.hpp"

namespace kv::worksheet::screens {

namespace kva001b {
// These numbers repeat the first column of the field table and have to change with it. Fields 1 to
// 9 stand one to a row from row 10, so field n is on row n + 9: the margin, field 4, is on row 13.
inline constexpr int kIndexUsed = 1, kIndexDate = 2, kIndexRate = 3, kMargin = 4, kIncreaseCap = 5;
// The cap and the limit for each direction alternate: 5 and 6 for increases, 7 and 8 for
// decreases. From field 10 on the row is no longer n + 9, because the rate frequency shares row 18
// with the first rate change.
inline constexpr int kMaxRate = 6, kDecreaseCap = 7, kMinRate = 8, kFirstRateChange = 9, kRateFrequency = 10;
// The payment pair shares row 19 in the same way, so the cursor goes from a first change across to
// its frequency before moving down. Both frequencies have the same text on the screen; the names
// in their field entries tell rate from payment.
inline constexpr int kFirstPaymentChange = 11, kPaymentFrequency = 12, kMaxPaymentChange = 13;
// The balance limit is a whole percentage of up to three characters, while the other percentages
// here are six-character decimals. kLastField equals the projected rate's number, so a field added
// after it has to raise kLastField and take over the link back to field 1.
inline constexpr int kMaxBalance = 14, kProjectedRate = 15, kLastField = 15;
}  // namespace kva001b

// Labels end in column 38, the two frequency labels start in column 49.
inline constexpr std::array kKva001bTexts{
    //         row col colour           text
    ScreenText{8, 30, Colour::Heading, "ADJUSTABLE RATE TERMS"},
    ScreenText{10, 28, Colour::Text, "INDEX USED:"},
    ScreenText{11, 28, Colour::Text, "INDEX DATE:"},
    ScreenText{12, 31, Colour::Text, "INDEX %:"},
    ScreenText{13, 30, Colour::Text, "MARGIN %:"},
    ScreenText{14, 19, Colour::Text, "RATE INCREASE CAP %:"},
    ScreenText{15, 15, Colour::Text, "MAXIMUM INTEREST RATE %:"},
    ScreenText{16, 19, Colour::Text, "RATE DECREASE CAP %:"},
    ScreenText{17, 15, Colour::Text, "MINIMUM INTEREST RATE %:"},
    ScreenText{18, 14, Colour::Text, "1st RATE CHANGE (months):"},
    ScreenText{18, 49, Colour::Text, "FREQUENCY (months):"},
    ScreenText{19, 11, Colour::Text, "1st PAYMENT CHANGE (months):"},
    ScreenText{19, 49, Colour::Text, "FREQUENCY (months):"},
    ScreenText{20, 14, Colour::Text, "MAXIMUM PAYMENT CHANGE %:"},
    ScreenText{21, 16, Colour::Text, "MAXIMUM LOAN BALANCE %:"},
    ScreenText{22, 22, Colour::Text, "PROJECTED RATE %:"},
    ScreenText{24, 22, Colour::Heading, "F3=DONE   F6=CAPS AND INDEX PATH"},
};

// clang-format off
inline constexpr std::array kKva001bFields{
    //          no row col wid colour         kind            form             allowed          next prev autoExit
    ScreenField{1, 10, 40, 30, Colour::Field, Kind::Text,    FormId::AsStored, "",              2, 15, false},
    ScreenField{2, 11, 40,  8, Colour::Field, Kind::Date,    FormId::Date60,   kDates,          3,  1, false},
    ScreenField{3, 12, 40,  6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",              4,  2, false, "INDEX %"},
    ScreenField{4, 13, 40,  6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",              5,  3, false, "MARGIN %"},
    ScreenField{5, 14, 40,  6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",              6,  4, false, "RATE INCREASE CAP %"},
    ScreenField{6, 15, 40,  6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",              7,  5, false, "MAXIMUM INTEREST RATE %"},
    ScreenField{7, 16, 40,  6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",              8,  6, false, "RATE DECREASE CAP %"},
    ScreenField{8, 17, 40,  6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",              9,  7, false, "MINIMUM INTEREST RATE %"},
    ScreenField{9, 18, 40,  3, Colour::Field, Kind::Whole,   FormId::Whole30,  "",             10,  8, false, "1st RATE CHANGE (months)"},
    ScreenField{10, 18, 69, 3, Colour::Field, Kind::Whole,   FormId::Whole30,  "",             11,  9, false, "RATE CHANGE FREQUENCY (months)"},
    ScreenField{11, 19, 40, 3, Colour::Field, Kind::Whole,   FormId::Whole30,  "",             12, 10, false, "1st PAYMENT CHANGE (months)"},
    ScreenField{12, 19, 69, 3, Colour::Field, Kind::Whole,   FormId::Whole30,  "",             13, 11, false, "PAYMENT CHANGE FREQUENCY (months)"},
    ScreenField{13, 20, 40, 6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",             14, 12, false, "MAXIMUM PAYMENT CHANGE %"},
    ScreenField{14, 21, 40, 3, Colour::Field, Kind::Whole,   FormId::Whole30,  "",             15, 13, false, "MAXIMUM LOAN BALANCE %"},
    ScreenField{15, 22, 40, 6, Colour::Field, Kind::Decimal, FormId::Rate23,   "",              1, 14, false, "PROJECTED RATE %"},
};
// clang-format on

inline constexpr ScreenDef kKva001b{"KVA001B", kTermScreenAreas, kTallTermFrame, kKva001bTexts, kKva001bFields};
// A text or field moved to where fitsOn80x25 refuses it fails the build here.
static_assert(fitsOn80x25(kKva001b), "KVA001B does not fit");

}  // namespace kv::worksheet::screens
