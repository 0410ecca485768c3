#include "platform/gtk/QuietEngine.h"

#include <glib.h>

namespace welcome {

void KeepEngineFromWritingFiles() {
  // Mesa keeps compiled shaders under ~/.cache/mesa_shader_cache.
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
}

}  // namespace welcome
