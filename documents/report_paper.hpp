#pragma once
/// The paper the PDF and the chart page are set on: the KORVALD_PAPER setting.

#include <optional>
#include <string_view>

namespace kv::documents {

enum class Paper { Letter, A4 };

/// Width and height in points (1/72 inch).
struct PaperSize {
  double width = 0, height = 0;
};

constexpr PaperSize sizeOf(Paper paper) {
  return paper == Paper::A4 ? PaperSize{595.276, 841.89} : PaperSize{612, 792};
}

/// "A4" or "letter" in any case; empty gives the default, US Letter; anything else is no paper.
std::optional<Paper> paperFromSetting(std::string_view setting);

}  // namespace kv::documents
