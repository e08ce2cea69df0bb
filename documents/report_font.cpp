/*
 * Looks up the report's font with fontconfig and wraps the match as a cairo face, with null for
 * failure at any step.
 */
#include "documents/report_font.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <string_view>

namespace kv::documents {

namespace {

// unique_ptr skips the deleter for null, so a failed parse or match needs no special handling.
struct PatternRelease {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

}  // namespace

FontFace reportFontFace() {
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(kReportFontFamily)));
  if (!wanted) return nullptr;
  // FcFontMatch expects both substitutions to have been applied to the pattern first.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  if (!match || result != FcResultMatch) return nullptr;
  // fontconfig always offers some font; only the family asked for will do
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  // The order matters: the family is compared only once it has been fetched.
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string_view(reinterpret_cast<const char*>(family)) != kReportFontFamily ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return nullptr;
  }
  FontFace face(cairo_ft_font_face_create_for_pattern(match.get()));
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return face;
}

}  // namespace kv::documents
