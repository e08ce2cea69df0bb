/*
 * Lays out the header of the schedule viewer: the loan's description, terms and payment on rows 2
 * to 9, a rule on row 10 and the key line on row 24. Every field is display only and has no next
 * or previous field, so the cursor has nowhere to stop here. Rows 11 to 23 are left empty for the
 * pages drawn beneath it, which rely on this header for their title and keys.
 */
#pragma once
/// KVA001F: the schedule viewer's header, the loan as entered and the engine's payment.

#include "viewer_common.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001f {
// These numbers repeat the literal no column of the field table, and nothing ties the two at
// compile time, so renumber both together.
inline constexpr int kDescription1 = 1, kDescription2 = 2, kDescription3 = 3, kTerm = 4, kBalloon = 5;
// Fields 7 and 9 have no label among the texts; they start at column 44, clear of the rate
// (columns 26 to 32) and the amount (26 to 38).
inline constexpr int kRate = 6, kBlankBesideRate = 7, kAmount = 8, kBlankBesideAmount = 9, kPayment = 10;
inline constexpr int kLoanTypeName = 11;
}  // namespace kva001f

// Painting the header covers the whole screen, so it has to come before the page under it, not
// after.
inline constexpr std::array kKva001fAreas{kWholeScreen};

// Labels on the left end in column 24 and their values start in column 26: "Loan Amount:" has 12
// characters and so starts in column 13.
inline constexpr std::array kKva001fTexts{
    //         row col colour           text
    ScreenText{1, 29, Colour::Heading, "    K O R / V A L D     "},
    ScreenText{2, 10, Colour::Heading, "Description/comments: "},
    ScreenText{6, 10, Colour::Text, "Term in months:"},
    ScreenText{6, 44, Colour::Text, "Balloon term:"},
    ScreenText{7, 6, Colour::Text, "Note Interest Rate:"},
    ScreenText{8, 13, Colour::Text, "Loan Amount:"},
    ScreenText{9, 10, Colour::Text, "Payment Amount:"},
    ScreenText{10, 1, Colour::Text, "------------------------------------------------------------ F7=LOAN ESTIMATE --"},
    ScreenText{24, 1, Colour::Heading,
               " KOR/VALD: PG DN=FORWARD PG UP=BACKWARD F4=PRINT F8=CHART F10=TOTALS  END=EXIT  "},
};

// clang-format off
inline constexpr std::array kKva001fFields{
    //          no row col wid colour         kind            form                   allowed next prev autoExit
    ScreenField{1,  2, 32, 40, Colour::Field, Kind::Display, FormId::AsStored,      "", 0, 0, false},
    ScreenField{2,  3, 32, 40, Colour::Field, Kind::Display, FormId::AsStored,      "", 0, 0, false},
    ScreenField{3,  4, 32, 40, Colour::Field, Kind::Display, FormId::AsStored,      "", 0, 0, false},
    ScreenField{4,  6, 26,  3, Colour::Field, Kind::Display, FormId::Whole30,       "", 0, 0, false},
    ScreenField{5,  6, 58,  3, Colour::Field, Kind::Display, FormId::Whole30,       "", 0, 0, false},
    ScreenField{6,  7, 26,  7, Colour::Field, Kind::Display, FormId::PercentRate23, "", 0, 0, false},
    ScreenField{7,  7, 44, 15, Colour::Field, Kind::Display, FormId::AsStored,      "", 0, 0, false},
    ScreenField{8,  8, 26, 13, Colour::Field, Kind::Display, FormId::Money72,       "", 0, 0, false},
    ScreenField{9,  8, 44, 12, Colour::Field, Kind::Display, FormId::AsStored,      "", 0, 0, false},
    ScreenField{10, 9, 26, 13, Colour::Field, Kind::Display, FormId::Money72,       "", 0, 0, false},
    ScreenField{11, 9, 44, 30, Colour::Field, Kind::Display, FormId::AsStored,      "", 0, 0, false},
};
// clang-format on

inline constexpr ScreenDef kKva001f{.name = "KVA001F",
                                    .areas = kKva001fAreas,
                                    .texts = kKva001fTexts,
                                    .fields = kKva001fFields,
                                    .ownKeys = kViewerKeys};
static_assert(fitsOn80x25(kKva001f), "KVA001F does not fit");

}  // namespace kv::worksheet::screens
