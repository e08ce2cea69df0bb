#pragma once
/// The monospace font of the PDF and the chart page, as the documents find it.

#include "documents/report_font.hpp"

namespace kv::worksheet {

using documents::FontFace;
using documents::FontFaceRelease;
using documents::kReportFontFamily;
using documents::reportFontFace;

}  // namespace kv::worksheet
