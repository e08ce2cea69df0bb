#pragma once
/// KVA001N: the retrieve/save window over rows 7 to 24 of the entry screen.

#include "screen/screen_def.hpp"

#include <array>

namespace kv::worksheet::screens {

using namespace kv::screen;

namespace kva001n {
inline constexpr int kFileName = 1, kFunction = 2, kMessage1 = 3, kMessage2 = 4, kMessage3 = 5;
inline constexpr int kNameLength = 8, kMessageLength = 50;
/// The loan files of the working folder, newest first: two columns of seven names left of the entry fields.
inline constexpr int kListRows = 7, kListColumns = 2, kListed = kListRows * kListColumns;
inline constexpr int kListTop = 10;
inline constexpr int kListCols[kListColumns] = {7, 18};
/// Listed file i (0-based) is this field; it shows a mark column and the name.
constexpr int listField(int i) { return kMessage3 + 1 + i; }
inline constexpr int kListWidth = 1 + kNameLength;
}  // namespace kva001n

// The framed box, and the key line from column 21 on, so that only "KOR/VALD:  F1=HELP" stays visible.
inline constexpr std::array kKva001nAreas{
    ScreenArea{7, 5, 23, 76, Colour::Text},
    ScreenArea{24, 21, 24, 80, Colour::Text},
};

inline constexpr std::array kKva001nFrames{ScreenFrame{7, 5, 23, 76, FrameStyle::Double, Colour::Text}};

inline constexpr std::array kKva001nTexts{
    //         row col colour           text
    ScreenText{8, 27, Colour::Heading, "RETRIEVE/SAVE AMORT INFORMATION "},
    ScreenText{11, 32, Colour::Text, "File Name:"},
    ScreenText{13, 33, Colour::Text, "Function:"},
    ScreenText{13, 51, Colour::Text, "R = Retrieve"},
    ScreenText{14, 51, Colour::Text, "S = Save"},
    ScreenText{9, 8, Colour::Text, "LOAN FILES:"},
    ScreenText{22, 7, Colour::Text, "UP/DOWN = PICK A LISTED FILE   TAB = NEXT FIELD   ENTER = GO"},
};

// Up and Down on the name field pick a listed file.
inline constexpr std::array kKva001nKeys{key::kUp, key::kDown};

namespace detail {
constexpr std::array<ScreenField, kva001n::kMessage3 + kva001n::kListed> fileWindowFields() {
  // clang-format off
  std::array<ScreenField, kva001n::kMessage3 + kva001n::kListed> f{{
    //          no row col wid colour         kind            form              allowed next prev autoExit
    ScreenField{1, 11, 43,  8, Colour::Field, Kind::Text,    FormId::AsStored, "",     2, 2, false},
    ScreenField{2, 13, 43,  1, Colour::Field, Kind::Choice,  FormId::AsStored, "R S",  1, 1, false},
    ScreenField{3, 17, 16, 50, Colour::Field, Kind::Display, FormId::AsStored, "",     0, 0, false},
    ScreenField{4, 19, 16, 50, Colour::Field, Kind::Display, FormId::AsStored, "",     0, 0, false},
    ScreenField{5, 21, 16, 50, Colour::Field, Kind::Display, FormId::AsStored, "",     0, 0, false},
  }};
  // clang-format on
  for (int i = 0; i < kva001n::kListed; ++i) {
    const int no = kva001n::listField(i);
    f[static_cast<std::size_t>(no - 1)] = ScreenField{no,
                                                      kva001n::kListTop + i % kva001n::kListRows,
                                                      kva001n::kListCols[i / kva001n::kListRows],
                                                      kva001n::kListWidth,
                                                      Colour::Field,
                                                      Kind::Display,
                                                      FormId::AsStored,
                                                      "",
                                                      0,
                                                      0,
                                                      false};
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001nFields = detail::fileWindowFields();

inline constexpr ScreenDef kKva001n{.name = "KVA001N",
                                    .areas = kKva001nAreas,
                                    .frames = kKva001nFrames,
                                    .texts = kKva001nTexts,
                                    .fields = kKva001nFields,
                                    .ownKeys = kKva001nKeys};
static_assert(fitsOn80x25(kKva001n), "KVA001N does not fit");

}  // namespace kv::worksheet::screens
