#include "platform/gtk/EmbeddedFiles.h"

#include <gio/gio.h>

extern "C" {
#include "WelcomeResources.h"
}

#include "platform/UniqueResource.h"

namespace welcome {

std::string EmbeddedFile(const char* name) {
  // Looked up through the bundle itself: naming it also keeps the linker from leaving its object
  // file out of the program, as nothing else refers to it.
  const std::string path = std::string("/welcome/") + name;
  const TUniqueResource<GBytes*, &g_bytes_unref> bytes(g_resource_lookup_data(
      welcome_resources_get_resource(), path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
  if (!bytes) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.Get(), &size));
  return data == nullptr ? std::string() : std::string(data, size);
}

}  // namespace welcome
