#pragma once
/// KVA001W: F4's window over rows 8 to 21: where the loan goes (the printer, a report file, a PDF or the
/// schedule as CSV) and the file's name.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001w {
inline constexpr int kWhere = 1, kFileName = 2, kPrinter = 3, kMessage = 4;
inline constexpr int kNameLength = 50, kPrinterLength = 38, kMessageLength = 66;
}  // namespace kva001w

inline constexpr std::array kKva001wAreas{ScreenArea{8, 5, 21, 76, Colour::Text}};
inline constexpr std::array kKva001wFrames{ScreenFrame{8, 5, 21, 76, FrameStyle::Double, Colour::Text}};

inline constexpr std::array kKva001wTexts{
    //         row col colour           text
    ScreenText{9, 31, Colour::Heading, "PRINT THE LOAN TO"},
    ScreenText{11, 8, Colour::Text, "Where:"},
    ScreenText{11, 19, Colour::Text, "P = THE PRINTER:"},
    ScreenText{12, 19, Colour::Text, "F = A REPORT FILE           (blank name: KORVALD.PRN)"},
    ScreenText{13, 19, Colour::Text, "D = A PDF OF THE REPORT     (blank name: KORVALD.PDF)"},
    ScreenText{14, 19, Colour::Text, "C = THE SCHEDULE AS CSV     (blank name: KORVALD.CSV)"},
    ScreenText{16, 8, Colour::Text, "File name:"},
    ScreenText{17, 19, Colour::Text, "a name without an ending gets .PRN, .PDF or .CSV"},
    ScreenText{20, 8, Colour::Text, "TAB = NEXT FIELD   ENTER = PRINT   END = CANCEL"},
};

// clang-format off
inline constexpr std::array kKva001wFields{
    //          no row col wid colour         kind           form              allowed   next prev autoExit
    ScreenField{1, 11, 15,  1, Colour::Field, Kind::Choice,  FormId::AsStored, "PFDC",   2, 2, false},
    ScreenField{2, 16, 19, kva001w::kNameLength, Colour::Field, Kind::Text, FormId::AsStored, "", 1, 1, false},
    ScreenField{3, 11, 36, kva001w::kPrinterLength, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
    ScreenField{4, 18, 8, kva001w::kMessageLength, Colour::Field, Kind::Display, FormId::AsStored, "", 0, 0, false},
};
// clang-format on

inline constexpr ScreenDef kKva001w{"KVA001W", kKva001wAreas, kKva001wFrames, kKva001wTexts, kKva001wFields};
static_assert(fitsOn80x25(kKva001w), "KVA001W does not fit");

// The same window over the loans side by side: the comparison goes where the loan would.
inline constexpr std::array kKva001wComparisonTexts{
    //         row col colour           text
    ScreenText{9, 28, Colour::Heading, "PRINT THE COMPARISON TO"},
    ScreenText{11, 8, Colour::Text, "Where:"},
    ScreenText{11, 19, Colour::Text, "P = THE PRINTER:"},
    ScreenText{12, 19, Colour::Text, "F = A REPORT FILE           (blank name: KORVALD.PRN)"},
    ScreenText{13, 19, Colour::Text, "D = A PDF OF ITS PAGE       (blank name: KORVALD.PDF)"},
    ScreenText{14, 19, Colour::Text, "C = ITS FIGURES AS CSV      (blank name: KORVALD.CSV)"},
    ScreenText{16, 8, Colour::Text, "File name:"},
    ScreenText{17, 19, Colour::Text, "a name without an ending gets .PRN, .PDF or .CSV"},
    ScreenText{20, 8, Colour::Text, "TAB = NEXT FIELD   ENTER = PRINT   END = CANCEL"},
};
inline constexpr ScreenDef kKva001wComparison{"KVA001W", kKva001wAreas, kKva001wFrames, kKva001wComparisonTexts,
                                              kKva001wFields};
static_assert(fitsOn80x25(kKva001wComparison), "KVA001W over the comparison does not fit");

// Over the refinancing and the solve: their page goes where the loan would.
inline constexpr std::array kKva001wRefinanceTexts{
    //         row col colour           text
    ScreenText{9, 28, Colour::Heading, "PRINT THE REFINANCING TO"},
    ScreenText{11, 8, Colour::Text, "Where:"},
    ScreenText{11, 19, Colour::Text, "P = THE PRINTER:"},
    ScreenText{12, 19, Colour::Text, "F = A REPORT FILE           (blank name: KORVALD.PRN)"},
    ScreenText{13, 19, Colour::Text, "D = A PDF OF ITS PAGE       (blank name: KORVALD.PDF)"},
    ScreenText{14, 19, Colour::Text, "C = ITS FIGURES AS CSV      (blank name: KORVALD.CSV)"},
    ScreenText{16, 8, Colour::Text, "File name:"},
    ScreenText{17, 19, Colour::Text, "a name without an ending gets .PRN, .PDF or .CSV"},
    ScreenText{20, 8, Colour::Text, "TAB = NEXT FIELD   ENTER = PRINT   END = CANCEL"},
};
inline constexpr ScreenDef kKva001wRefinance{"KVA001W", kKva001wAreas, kKva001wFrames, kKva001wRefinanceTexts,
                                             kKva001wFields};
static_assert(fitsOn80x25(kKva001wRefinance), "KVA001W over the refinancing does not fit");

}  // namespace kv::worksheet::screens
