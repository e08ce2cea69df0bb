#pragma once
/// The monospace font the PDF and the chart page are set in, found through fontconfig.

#include <cairo.h>

#include <memory>
#include <string>

namespace kv::documents {

inline constexpr const char* kReportFontFamily = "DejaVu Sans Mono";

struct FontFaceRelease {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FontFace = std::unique_ptr<cairo_font_face_t, FontFaceRelease>;

/// The face of kReportFontFamily, or null when fontconfig finds no font of that family (another family's
/// face would not keep the columns where the report puts them).
FontFace reportFontFace();

}  // namespace kv::documents
