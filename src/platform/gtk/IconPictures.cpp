#include "platform/gtk/IconPictures.h"

#include <string>

#include "platform/glib/GObjectPtr.h"
#include "util/IconFile.h"

namespace welcome {
namespace {

// The pixel buffer of one picture, with a reference of its own; null when the loader refuses it.
GdkPixbuf* PictureOf(std::string_view iconFile, const TIconPicture& picture) {
  // The icon loader decodes one picture of a file, so each goes to it alone; PNG pictures go to the PNG
  // loader, which every build of the library has.
  const std::string alone = picture.Png ? std::string(iconFile.substr(picture.Offset, picture.Size))
                                        : SinglePictureIconFile(iconFile, picture);
  const TGObjectPtr<GdkPixbufLoader> loader(
      gdk_pixbuf_loader_new_with_type(picture.Png ? "png" : "ico", nullptr));
  if (!loader) return nullptr;
  const bool written = gdk_pixbuf_loader_write(loader.Get(), reinterpret_cast<const guchar*>(alone.data()),
                                               alone.size(), nullptr);
  if (!gdk_pixbuf_loader_close(loader.Get(), nullptr) || !written) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.Get());  // owned by the loader
  return pixbuf != nullptr ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr;
}

}  // namespace

TPixbufList IconPictures(std::string_view iconFile) {
  const TIconFileReading reading = ReadIconFile(iconFile);
  TPixbufList pictures;
  if (!reading.Fault.empty()) return pictures;
  for (const TIconPicture& picture : reading.Pictures) {
    GdkPixbuf* pixbuf = PictureOf(iconFile, picture);
    if (pixbuf == nullptr) return TPixbufList();
    pictures = TPixbufList(g_list_append(pictures.Release(), pixbuf));
  }
  return pictures;
}

}  // namespace welcome
