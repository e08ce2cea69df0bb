#pragma once
/// The paper the PDF and the chart page are set on, as the documents name it.

#include "documents/report_paper.hpp"

namespace kv::worksheet {

using documents::Paper;
using documents::paperFromSetting;
using documents::PaperSize;
using documents::sizeOf;

}  // namespace kv::worksheet
