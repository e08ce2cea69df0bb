/*
 * Defines the title screen as constant texts plus one display field for the version, bound
 * together in a ScreenDef. The closing true in that definition is the any-key setting, the same
 * one the totals box uses, so the screen needs no field that takes input.
 */
#pragma once
/// KVA001M: the title screen, shown once at start-up; any key goes on.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001m {
// The only value filled in while the program runs; everything else on the screen is fixed text.
inline constexpr int kVersion = 1;
}  // namespace kva001m

// Nothing from before the title screen is kept, as the whole screen is cleared.
inline constexpr std::array kKva001mAreas{kWholeScreen};

// "Version" covers columns 33 to 39 on row 4, and the number follows in columns 42 to 47.
inline constexpr std::array kKva001mTexts{
    //         row col colour           text
    ScreenText{2, 33, Colour::Heading, "K O R / V A L D"},
    ScreenText{4, 33, Colour::Text, "Version"},
    ScreenText{12, 6, Colour::Text, "A worksheet for one loan at a time: it finds the payment and lays out"},
    ScreenText{13, 6, Colour::Text, "the whole amortization schedule of fixed-rate, adjustable-rate,"},
    ScreenText{14, 6, Colour::Text, "bi-weekly, step-rate, buydown, EQUAL, growing-equity and"},
    ScreenText{15, 6, Colour::Text, "graduated-payment loans."},
    ScreenText{17, 6, Colour::Text, "Every figure is an exact decimal amount in dollars and cents. The"},
    ScreenText{18, 6, Colour::Text, "schedules are projections for planning and counselling; check them"},
    ScreenText{19, 6, Colour::Text, "against the note and the lender's own disclosures before relying on them."},
    ScreenText{21, 6, Colour::Text, "F1 gives help on the field under the cursor, F5 saves or retrieves a"},
    ScreenText{22, 6, Colour::Text, "loan, and END on the entry screen leaves the program."},
    ScreenText{24, 28, Colour::Heading, "Press any key to continue"},
};

// clang-format off
inline constexpr std::array kKva001mFields{
    //          no row col wid colour         kind           form                 allowed next prev autoExit
    ScreenField{1, 4, 42, 6, Colour::Field, Kind::Display, FormId::LongMoney32, "",     0,   0,   false},
};
// clang-format on

inline constexpr ScreenDef kKva001m{"KVA001M", kKva001mAreas, {}, kKva001mTexts, kKva001mFields, true};
static_assert(fitsOn80x25(kKva001m), "KVA001M does not fit");

}  // namespace kv::worksheet::screens
