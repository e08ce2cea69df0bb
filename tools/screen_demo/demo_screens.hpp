/*
 * Defines three screens as compile-time tables: an entry form, a help window and a window that
 * lists the form's values. Each screen gathers its areas, frames, texts and fields into one
 * ScreenDef, and static assertions check the layout against an 80 by 25 screen while compiling.
 * Positions are row first, then column, and windows are given as top, left, bottom and right. The
 * stored-values window mirrors the form field by field, so the two must change together.
 */
#pragma once
// The demonstration screens: one of each field kind, a help window, and a window of stored values.

#include "screen/keys.hpp"
#include "screen/screen_def.hpp"

#include <array>

namespace kv::screen::demo {

// clang-format off
inline constexpr std::array kExitKeys{key::kF1, key::kF2, key::kF3, key::kF4,     key::kF5,
                                      key::kF10, key::kPageUp, key::kEnd, key::kPageDown};
// clang-format on

enum DemoField : int { kName = 1, kTerm, kRate, kAmount, kDate, kBox, kChange };

// In the form, the heading on row 2 and the key line on row 24 lie outside the frame, which spans
// rows 3 to 20. The fields link in a ring: next goes from 1 up to 7 and back to 1, and prev runs
// the other way. The box field at column 11 sits between the brackets of the "[ ]" text that
// starts at column 10.
inline constexpr std::array kDemoAreas{kWholeScreen};
inline constexpr std::array kDemoFrames{ScreenFrame{3, 5, 20, 76, FrameStyle::Double, Colour::Text}};
// clang-format off
inline constexpr std::array kDemoTexts{
    //         row col  colour           text
    ScreenText{ 2, 30, Colour::Heading, "SCREEN SERVICE DEMO"},
    ScreenText{ 6, 10, Colour::Text,    "Borrower name:"},
    ScreenText{ 8, 10, Colour::Text,    "Term in months:"},
    ScreenText{10, 10, Colour::Text,    "Interest rate %:"},
    ScreenText{12, 10, Colour::Text,    "Loan amount:"},
    ScreenText{14, 10, Colour::Text,    "Index date:"},
    ScreenText{16, 10, Colour::Text,    "[ ] Adjustable rate"},
    ScreenText{18, 10, Colour::Text,    "Payment change (13 or 25):"},
    ScreenText{24,  2, Colour::Heading, "DEMO:  F1=HELP  F3=STORED VALUES  END=EXIT"},
};
// clang-format on
// clang-format off
inline constexpr std::array kDemoFields{
    //          no  row col wid colour          kind           form                  allowed  next prev auto
    ScreenField{ 1,  6, 30, 20, Colour::Field, Kind::Text,    FormId::AsStored,     "",       2,   7,  false},
    ScreenField{ 2,  8, 30,  3, Colour::Field, Kind::Whole,   FormId::Whole30,      "",       3,   1,  false},
    ScreenField{ 3, 10, 30,  6, Colour::Field, Kind::Decimal, FormId::Rate23,       "",       4,   2,  false},
    ScreenField{ 4, 12, 30, 13, Colour::Field, Kind::Decimal, FormId::Money72,      "",       5,   3,  false},
    ScreenField{ 5, 14, 30,  8, Colour::Field, Kind::Date,    FormId::Date60,       "",       6,   4,  false},
    ScreenField{ 6, 16, 11,  1, Colour::Field, Kind::Choice,  FormId::AsStored,     " X",     7,   5,  false},
    ScreenField{ 7, 18, 37,  3, Colour::Field, Kind::Whole,   FormId::ZeroFilled30, "13,25",  1,   6,  false},
};
// clang-format on
inline constexpr ScreenDef kDemo{"DEMO", kDemoAreas, kDemoFrames, kDemoTexts, kDemoFields};
static_assert(fitsOn80x25(kDemo));

// Area and frame share one rectangle, so the border takes its outer cells and the texts must stay
// within rows 8 to 12.
inline constexpr std::array kHelpAreas{ScreenArea{7, 15, 13, 66, Colour::Text}};
inline constexpr std::array kHelpFrames{ScreenFrame{7, 15, 13, 66, FrameStyle::Double, Colour::Text}};
inline constexpr std::array kHelpTexts{
    ScreenText{8, 35, Colour::Heading, "HELP SCREEN"},
    ScreenText{9, 18, Colour::Text, "Tab and Down go on, Shift-Tab and Up go back."},
    ScreenText{10, 18, Colour::Text, "Esc then 1..0 stands for F1..F10."},
    ScreenText{11, 18, Colour::Text, "Esc then - shows the free memory."},
    ScreenText{12, 54, Colour::Heading, "END = EXIT"},
};
// No fields are named, so this window only shows text.
inline constexpr ScreenDef kHelp{.name = "DEMOHELP", .areas = kHelpAreas, .frames = kHelpFrames, .texts = kHelpTexts};
static_assert(fitsOn80x25(kHelp));

// The demo's loop fills fields 1 to this number, so it must equal the count of kStoredFields.
inline constexpr int kStoredLines = 7;
inline constexpr std::array kStoredAreas{ScreenArea{5, 20, 15, 61, Colour::Text}};
inline constexpr std::array kStoredFrames{ScreenFrame{5, 20, 15, 61, FrameStyle::Single, Colour::Text}};
inline constexpr std::array kStoredTexts{ScreenText{6, 34, Colour::Heading, "STORED VALUES"}};
// Each field spans columns 23 to 58, inside the frame's 20 to 61. The longest line is the name:
// "name [" plus 20 characters plus "]" makes 27 of the 36 columns.
inline constexpr std::array kStoredFields{
    ScreenField{1, 7, 23, 36, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{2, 8, 23, 36, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{3, 9, 23, 36, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{4, 10, 23, 36, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{5, 11, 23, 36, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{6, 12, 23, 36, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{7, 13, 23, 36, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
};
inline constexpr ScreenDef kStored{
    .name = "DEMOSTOR", .areas = kStoredAreas, .frames = kStoredFrames, .texts = kStoredTexts, .fields = kStoredFields};
static_assert(fitsOn80x25(kStored));
// Field n here shows field n of the form, so a field added to one needs its partner in the other.
static_assert(kStoredFields.size() == kDemoFields.size());

}  // namespace kv::screen::demo
