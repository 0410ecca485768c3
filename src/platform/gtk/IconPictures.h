#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string_view>

#include "platform/UniqueResource.h"

namespace welcome {

inline void FreePixbufList(GList* list) { g_list_free_full(list, g_object_unref); }
using TPixbufList = TUniqueResource<GList*, &FreePixbufList>;

// Every picture of an icon file, so that the desktop draws each size from its own picture rather than
// scaling the largest; empty when the file is no icon file or a picture cannot be drawn.
TPixbufList IconPictures(std::string_view iconFile);

}  // namespace welcome
