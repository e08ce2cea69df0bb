#pragma once
/// The documents' owning cairo handles and in-memory writer, by the worksheet's names.

#include "documents/cairo_output.hpp"

namespace kv::worksheet {

using documents::appendTo;
using documents::ContextRelease;
using documents::SurfaceRelease;

}  // namespace kv::worksheet
