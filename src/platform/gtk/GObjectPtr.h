#pragma once

// Small owning types for GLib resources, so that no code path frees one by hand.

#include <glib-object.h>

#include <memory>

namespace welcome {

struct TGObjectUnref {
  void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
template <class T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

// Takes ownership of a newly created object, sinking a floating reference (widgets start floating).
template <class T>
TGObjectPtr<T> AdoptSunk(T* object) {
  return TGObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

struct TGFree {
  void operator()(gpointer memory) const noexcept { g_free(memory); }
};
using TGCharPtr = std::unique_ptr<gchar, TGFree>;

struct TGStrvFree {
  void operator()(gchar** vector) const noexcept { g_strfreev(vector); }
};
using TGStrvPtr = std::unique_ptr<gchar*, TGStrvFree>;

struct TGErrorFree {
  void operator()(GError* error) const noexcept { g_error_free(error); }
};
using TGErrorPtr = std::unique_ptr<GError, TGErrorFree>;

}  // namespace welcome
