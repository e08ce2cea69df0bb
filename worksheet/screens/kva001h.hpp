#pragma once
/// KVA001H: the rate steps under the viewer's header, one line a step.

#include "viewer_common.hpp"

namespace kv::worksheet::screens {

namespace kva001h {
inline constexpr int kLines = 12;
inline constexpr int kFieldsPerLine = 8;
// Line k (1..12) on screen row 10 + k: each part is a text field so that a line past the last step is blank.
constexpr int stepNumberField(int k) { return kFieldsPerLine * (k - 1) + 1; }
constexpr int rateLabelField(int k) { return kFieldsPerLine * (k - 1) + 2; }
constexpr int rateField(int k) { return kFieldsPerLine * (k - 1) + 3; }
constexpr int termLabelField(int k) { return kFieldsPerLine * (k - 1) + 4; }
constexpr int termField(int k) { return kFieldsPerLine * (k - 1) + 5; }
constexpr int amortLabelField(int k) { return kFieldsPerLine * (k - 1) + 6; }
constexpr int amortField(int k) { return kFieldsPerLine * (k - 1) + 7; }
constexpr int basisWordField(int k) { return kFieldsPerLine * (k - 1) + 8; }
inline constexpr std::string_view kRateLabel = "Step Rate:";
inline constexpr std::string_view kTermLabel = "Term:";
inline constexpr std::string_view kAmortLabel = "Amort Basis:";
inline constexpr std::string_view kOriginal = "ORIGINAL";
inline constexpr std::string_view kRecast = "RECAST  ";
}  // namespace kva001h

namespace detail {
constexpr std::array<ScreenField, kva001h::kLines * kva001h::kFieldsPerLine> stepLineFields() {
  struct Part {
    int col, width;
    Colour colour;
  };
  // clang-format off
  // step number and labels in light grey, the step's figures bright
  constexpr Part kParts[kva001h::kFieldsPerLine] = {
      {9, 2, Colour::Text},  {12, 10, Colour::Text}, {23, 6, Colour::Field}, {33, 5, Colour::Text},
      {39, 3, Colour::Field}, {46, 12, Colour::Text}, {59, 3, Colour::Field}, {66, 8, Colour::Field},
  };
  // clang-format on
  std::array<ScreenField, kva001h::kLines * kva001h::kFieldsPerLine> f{};
  for (int k = 1; k <= kva001h::kLines; ++k) {
    for (int p = 0; p < kva001h::kFieldsPerLine; ++p) {
      const int no = kva001h::stepNumberField(k) + p;
      const Part& part = kParts[p];
      f[static_cast<std::size_t>(no - 1)] =
          ScreenField{no, 10 + k, part.col, part.width, part.colour, Kind::Display, FormId::AsStored, "", 0, 0, false};
    }
  }
  return f;
}
}  // namespace detail

inline constexpr std::array kKva001hFields = detail::stepLineFields();

inline constexpr ScreenDef kKva001h{
    .name = "KVA001H", .areas = kInformationAreas, .texts = {}, .fields = kKva001hFields, .ownKeys = kViewerKeys};
static_assert(fitsOn80x25(kKva001h), "KVA001H does not fit");

}  // namespace kv::worksheet::screens
