/*
 * Holds three screen definitions as compile-time tables, together with a list of exit keys, for
 * the tests to show and type into. A definition ties together areas, frames, texts and fields, and
 * its fields refer to each other by number through their next and previous links. The tests depend
 * on the exact rows, columns, widths and links, so moving an item here changes expected values
 * there. Each definition is checked by a static_assert right after it.
 */
#pragma once
// Small screens that exercise every kind, form, frame style and colour role.

#include "screen/keys.hpp"
#include "screen/screen_def.hpp"

#include <array>

namespace kv::screen::sample {

// clang-format off
inline constexpr std::array kExitKeys{key::kF1, key::kF2, key::kF3, key::kF4,     key::kF5,
                                      key::kF10, key::kPageUp, key::kEnd, key::kPageDown};
// clang-format on

// Field numbers of kForm, for the tests' readability.
// clang-format off
enum FormField : int {
  // Each value must equal the number in the first column of kFormFields, so a new field has to be
  // added at the same place in both. The digits in kSigned13 and kSigned15 are the widths of those
  // fields, not their numbers, which are 14 and 15.
  kTitle = 1, kName, kTerm, kRate, kNoteRate, kAmount, kIndexDate, kAdjustable, kFunction, kPaymentChange,
  // kUseEntered has to stay 11 as long as a test expects the exit code 1011 for it.
  kUseEntered, kLongMoney, kVersion, kSigned13, kSigned15, kPeriod, kStep
};
// clang-format on

inline constexpr std::array kFormAreas{kWholeScreen, ScreenArea{21, 40, 21, 60, Colour::Area}};
// Corners are given as top row, left column, bottom row, right column. The second frame encloses
// the display fields in rows 16 to 18, and the third surrounds the text "mixed lines", which takes
// columns 62 to 72 between the sides at 60 and 75.
inline constexpr std::array kFormFrames{
    ScreenFrame{3, 2, 22, 79, FrameStyle::Double, Colour::Text},
    ScreenFrame{15, 4, 20, 70, FrameStyle::Single, Colour::Text},
    ScreenFrame{11, 60, 13, 75, FrameStyle::SingleAcrossDoubleDown, Colour::Text},
};
// clang-format off
inline constexpr std::array kFormTexts{
    //         row col  colour           text
    ScreenText{ 2, 30, Colour::Heading, "S C R E E N   T E S T"},
    ScreenText{ 5,  5, Colour::Text,    "Name:"},
    ScreenText{ 6,  5, Colour::Text,    "Term:"},
    ScreenText{ 7,  5, Colour::Text,    "Rate:"},
    ScreenText{ 8,  5, Colour::Text,    "Note rate:"},
    ScreenText{ 9,  5, Colour::Text,    "Amount:"},
    ScreenText{10,  5, Colour::Text,    "Index date:"},
    ScreenText{11,  5, Colour::Text,    "[ ] Adjustable"},
    ScreenText{12,  5, Colour::Text,    "Function:"},
    ScreenText{12, 62, Colour::Text,    "mixed lines"},
    ScreenText{13,  5, Colour::Text,    "Payment change:"},
    ScreenText{14,  5, Colour::Text,    "Use entered (   )"},
    ScreenText{24,  2, Colour::Heading, "F1=HELP  F3=DONE  END=EXIT"},
};
// clang-format on
// clang-format off
inline constexpr std::array kFormFields{
    //          no  row col wid colour          kind           form                   allowed          next prev auto
    ScreenField{ 1,  1, 21, 40, Colour::Field, Kind::Display, FormId::AsStored,      "",              0,   0, false},
    ScreenField{ 2,  5, 20, 20, Colour::Field, Kind::Text,    FormId::AsStored,      "",              3,  11, false},
    ScreenField{ 3,  6, 20,  3, Colour::Field, Kind::Whole,   FormId::Whole30,       "",              4,   2, false},
    ScreenField{ 4,  7, 20,  6, Colour::Field, Kind::Decimal, FormId::Rate23,        "",              5,   3, false},
    ScreenField{ 5,  8, 20,  7, Colour::Field, Kind::Decimal, FormId::PercentRate23, "",              6,   4, false},
    ScreenField{ 6,  9, 20, 13, Colour::Field, Kind::Decimal, FormId::Money72,       "",              7,   5, false, "Amount"},
    ScreenField{ 7, 10, 20,  8, Colour::Field, Kind::Date,    FormId::Date60,        "010190-123199", 8,   6, false},
    ScreenField{ 8, 11,  6,  1, Colour::Field, Kind::Choice,  FormId::AsStored,      " X",            9,   7, false},
    ScreenField{ 9, 12, 20,  1, Colour::Field, Kind::Choice,  FormId::AsStored,      "R S",          10,   8, false},
    ScreenField{10, 13, 20,  3, Colour::Field, Kind::Whole,   FormId::ZeroFilled30,  "13,25",        11,   9, false},
    ScreenField{11, 14, 19,  1, Colour::Field, Kind::Choice,  FormId::AsStored,      " X",            2,  10, true},
    ScreenField{12, 16, 20, 17, Colour::Field, Kind::Display, FormId::LongMoney112,  "",              0,   0, false},
    ScreenField{13, 16, 45,  6, Colour::Field, Kind::Display, FormId::LongMoney32,   "",              0,   0, false},
    ScreenField{14, 17, 20, 13, Colour::Field, Kind::Display, FormId::SignedMoney72, "",              0,   0, false},
    ScreenField{15, 17, 40, 15, Colour::Field, Kind::Display, FormId::SignedMoney92, "",              0,   0, false},
    ScreenField{16, 18, 20,  3, Colour::Text,  Kind::Display, FormId::Period30,      "",              0,   0, false},
    ScreenField{17, 18, 30,  2, Colour::Field, Kind::Display, FormId::StepNumber20,  "",              0,   0, false},
};
// clang-format on
inline constexpr ScreenDef kForm{"TESTFORM", kFormAreas, kFormFrames, kFormTexts, kFormFields};
// A definition that does not pass stops the build, before any test can run with it. The links are
// a separate matter for whoever edits the table: fields 2 to 11 form a ring in both directions, 11
// leading on to 2 and 2 back to 11, while display fields carry 0 for both.
static_assert(fitsOn80x25(kForm));

// clang-format off
// Cursor order that is not the numbering: 1 -> 3 -> (4 display) -> 5 -> 2 -> 1.
inline constexpr std::array kOrderFields{
    ScreenField{1, 5,  1, 5, Colour::Field, Kind::Text,    FormId::AsStored, "", 3, 2, false},
    ScreenField{2, 5, 10, 5, Colour::Field, Kind::Text,    FormId::AsStored, "", 1, 5, false},
    ScreenField{3, 5, 20, 5, Colour::Field, Kind::Text,    FormId::AsStored, "", 4, 1, false},
    ScreenField{4, 5, 30, 5, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{5, 5, 40, 5, Colour::Field, Kind::Text,    FormId::AsStored, "", 2, 3, false},
};
// clang-format on
inline constexpr std::array kOrderAreas{kWholeScreen};
// Field 3 leads on to display field 4, whose own links are 0, while field 5 leads back to 3
// directly. Moving forward therefore has to get past a field that names no successor, and moving
// back does not. The cases in kMoves are worked out from these links.
inline constexpr ScreenDef kOrder{.name = "ORDER", .areas = kOrderAreas, .fields = kOrderFields};
static_assert(fitsOn80x25(kOrder));

// A window: paints its own rectangle and leaves the rest of the terminal as it was.
inline constexpr std::array kWindowAreas{ScreenArea{7, 10, 12, 50, Colour::Text}};
// Lies exactly on the edge of the area, so the border is drawn in the outermost cells the window
// clears and the content has rows 8 to 11 and columns 11 to 49.
inline constexpr std::array kWindowFrames{ScreenFrame{7, 10, 12, 50, FrameStyle::Double, Colour::Text}};
inline constexpr std::array kWindowTexts{ScreenText{8, 25, Colour::Heading, "HELP SCREEN"}};
// Takes columns 12 to 41 of row 10, inside the border. The help text in the painting test is 27
// characters long and fits without being cut.
inline constexpr std::array kWindowFields{
    ScreenField{1, 10, 12, 30, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
};
// Placed to overlap kForm in a telling way: the label "Index date:" starts in column 5 of row 10,
// so its first five letters stay visible to the left of the window, which begins in column 10.
inline constexpr ScreenDef kWindow{"WINDOW", kWindowAreas, kWindowFrames, kWindowTexts, kWindowFields};
static_assert(fitsOn80x25(kWindow));

}  // namespace kv::screen::sample
