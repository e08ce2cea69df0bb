#pragma once
/// Owning handles for cairo surfaces and contexts, and the writer that collects a surface's bytes in memory.

#include <cairo.h>

#include <string>

namespace kv::documents {

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

/// A cairo write function: appends to the std::string that `closure` points to.
inline cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace kv::documents
