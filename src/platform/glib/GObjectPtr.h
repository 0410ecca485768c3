#pragma once

// The owning types for GLib resources, so that no code path frees one by hand. On GLib alone, without
// GTK: the GTK back end, the disc checker and its preview share them.

#include <glib-object.h>

#include "platform/UniqueResource.h"

namespace welcome {

template <class T>
using TGObjectPtr = TUniqueResource<T*, &g_object_unref>;

// Takes ownership of a newly created object, sinking a floating reference (widgets start floating).
template <class T>
TGObjectPtr<T> AdoptSunk(T* object) {
  return TGObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

using TGCharPtr = TUniqueResource<gchar*, &g_free>;
using TGStrvPtr = TUniqueResource<gchar**, &g_strfreev>;
using TGErrorPtr = TUniqueResource<GError*, &g_error_free>;

}  // namespace welcome
