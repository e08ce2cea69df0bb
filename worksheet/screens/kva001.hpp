/*
 * Lays out the loan entry screen as compile-time tables: fixed texts, numbered fields and the
 * extra keys, joined in one ScreenDef. Each field names its own successor and predecessor, so the
 * cursor's path is independent of the field numbers. Input fields form one ring, while the display
 * fields have 0 for both links and stand outside it. The field constants must agree with the
 * numbers in the field table, since nothing here ties the two together.
 */
#pragma once
/// KVA001: the loan entry screen.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001 {
// Fields 1, 2 and 23 are of the Display kind and take no part in the cursor order, which starts at
// the first description line, field 3.
inline constexpr int kTitle = 1, kVersion = 2, kDescription1 = 3, kDescription2 = 4, kDescription3 = 5;
// These five numeric fields follow one another down rows 7 to 11. Their inputs start in column 26,
// and the labels beside them end in column 24, so a longer label has to start further left.
inline constexpr int kTerm = 6, kBalloon = 7, kRate = 8, kAmount = 9, kPayment = 10;
// Box numbers run across the rows, odd ones on the left and even ones on the right: box 5 is field
// 15, row 18, column 12 (EQUAL Loan), and box 6 is field 16 in column 44. The cursor instead goes
// down each column, 11, 13, 15 to 21, then 12, 14 to 22, and back to 3.
inline constexpr int kFirstBox = 11, kLastBox = 22, kKeyLegend = 23;
/// Box k (1..12, in the fixed box order) is field 10 + k.
constexpr int boxField(int k) { return 10 + k; }
}  // namespace kva001

// One area covers the whole screen, unlike the term screens, which use kTermScreenAreas.
inline constexpr std::array kKva001Areas{kWholeScreen};

// Texts and fields share columns, so they have to move together. Each "[ ]" starts in column 11 or
// 43, which puts its blank under the one-character field in column 12 or 44. On row 24 the first
// text ends in column 59, field 23 fills columns 60 to 66, and the last text runs from 67 to 80.
// The gap is therefore exactly the field's width.
inline constexpr std::array kKva001Texts{
    //         row col colour           text
    ScreenText{2, 33, Colour::Heading, "K O R / V A L D"},
    ScreenText{2, 65, Colour::Text, "Version"},
    ScreenText{4, 4, Colour::Text, "Description/Comments:"},
    ScreenText{7, 10, Colour::Text, "Term in months:"},
    ScreenText{8, 12, Colour::Text, "Balloon Term:"},
    ScreenText{9, 6, Colour::Text, "Note Interest Rate:"},
    ScreenText{10, 13, Colour::Text, "Loan Amount:"},
    ScreenText{11, 10, Colour::Text, "Payment Amount:"},
    // the key line has no room left: the two screens' keys stand above the boxes
    ScreenText{13, 11, Colour::Text, "F6=DATES, CHARGE, INSURANCE"},
    ScreenText{13, 43, Colour::Text, "F7=EXTRA PAYMENTS"},
    ScreenText{14, 11, Colour::Text, "F8=PROPERTY AND ESCROW"},
    ScreenText{14, 43, Colour::Text, "F9=COMPARE LOANS"},
    ScreenText{15, 11, Colour::Text, "Calculation Type (Place an "},
    ScreenText{15, 38, Colour::Heading, "'X'"},
    ScreenText{15, 42, Colour::Text, "next to the required items):"},
    ScreenText{16, 11, Colour::Text, "[ ] Bi-weekly Loan"},
    ScreenText{17, 11, Colour::Text, "[ ] Consumer Buydown"},
    ScreenText{18, 11, Colour::Text, "[ ] EQUAL Loan"},
    ScreenText{19, 11, Colour::Text, "[ ] Adjustable Rate"},
    ScreenText{20, 11, Colour::Text, "[ ] Interest Only"},
    ScreenText{21, 11, Colour::Text, "[ ] Step Rate  (Split Rate)"},
    ScreenText{16, 43, Colour::Text, "[ ] GEM Loan"},
    ScreenText{17, 43, Colour::Text, "[ ] GPM Loan  (Plan 1)"},
    ScreenText{18, 43, Colour::Text, "[ ] GPM Loan  (Plan 2)"},
    ScreenText{19, 43, Colour::Text, "[ ] GPM Loan  (Plan 3)"},
    ScreenText{20, 43, Colour::Text, "[ ] GPM Loan  (Plan 4)"},
    ScreenText{21, 43, Colour::Text, "[ ] GPM Loan  (Plan 5)"},
    ScreenText{24, 2, Colour::Heading, "KOR/VALD:  F1=HELP  F2=CLEAR  F3=DISPLAY AMORT  F4=PRINT  "},
    ScreenText{24, 67, Colour::Heading, "  END=EXIT    "},
};

// clang-format off
// Cursor order: 3..10, the left column of boxes, the right column, back to 3.
inline constexpr std::array kKva001Fields{
    //          no row col wid colour           kind            form                  allowed next prev autoExit
    ScreenField{1,  1, 21, 40, Colour::Field,   Kind::Display, FormId::AsStored,      "",  0,  0,  false},
    ScreenField{2,  2, 73,  6, Colour::Field,   Kind::Display, FormId::LongMoney32,   "",  0,  0,  false},
    ScreenField{3,  4, 26, 40, Colour::Field,   Kind::Text,    FormId::AsStored,      "",  4, 22,  false},
    ScreenField{4,  5, 26, 40, Colour::Field,   Kind::Text,    FormId::AsStored,      "",  5,  3,  false},
    ScreenField{5,  6, 26, 40, Colour::Field,   Kind::Text,    FormId::AsStored,      "",  6,  4,  false},
    ScreenField{6,  7, 26,  3, Colour::Field,   Kind::Whole,   FormId::Whole30,       "",  7,  5,  false, "Term in months"},
    ScreenField{7,  8, 26,  3, Colour::Field,   Kind::Whole,   FormId::Whole30,       "",  8,  6,  false, "Balloon Term"},
    ScreenField{8,  9, 26,  7, Colour::Field,   Kind::Decimal, FormId::PercentRate23, "",  9,  7,  false, "Note Interest Rate"},
    ScreenField{9, 10, 26, 13, Colour::Field,   Kind::Decimal, FormId::Money72,       "", 10,  8,  false, "Loan Amount"},
    ScreenField{10, 11, 26, 13, Colour::Field,  Kind::Decimal, FormId::Money72,       "", 11,  9,  false, "Payment Amount"},
    ScreenField{11, 16, 12,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 13, 10, false},
    ScreenField{12, 16, 44,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 14, 21, false},
    ScreenField{13, 17, 12,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 15, 11, false},
    ScreenField{14, 17, 44,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 16, 12, false},
    ScreenField{15, 18, 12,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 17, 13, false},
    ScreenField{16, 18, 44,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 18, 14, false},
    ScreenField{17, 19, 12,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 19, 15, false},
    ScreenField{18, 19, 44,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 20, 16, false},
    ScreenField{19, 20, 12,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 21, 17, false},
    ScreenField{20, 20, 44,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 22, 18, false},
    ScreenField{21, 21, 12,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X", 12, 19, false},
    ScreenField{22, 21, 44,  1, Colour::Field,  Kind::Choice,  FormId::AsStored,      " X",  3, 20, false},
    ScreenField{23, 24, 60,  7, Colour::Heading, Kind::Display, FormId::AsStored,     "",  0,  0,  false},
};
// clang-format on

/// F8 opens the property and escrow and F9 the comparison of loans; the other screens have no use for them.
inline constexpr std::array kKva001Keys{key::kF8, key::kF9};

// The members are named because this screen skips the frame that the term screens give in third
// place and adds its own keys; a member left out takes its default. Designated initialisers must
// keep the order in which ScreenDef declares its members.
inline constexpr ScreenDef kKva001{
    .name = "KVA001", .areas = kKva001Areas, .texts = kKva001Texts, .fields = kKva001Fields, .ownKeys = kKva001Keys};
// The check runs while compiling, so a layout that fitsOn80x25 refuses stops the build instead of
// showing up on the screen.
static_assert(fitsOn80x25(kKva001), "KVA001 does not fit");

}  // namespace kv::worksheet::screens
