#include "platform/gtk/EngineEnvironment.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <glib.h>
#include <unistd.h>

#include <string>

namespace welcome {

TGStrvPtr KeepEngineFromWritingFiles() {
  TGStrvPtr user(g_get_environ());
  // Mesa keeps compiled shaders under ~/.cache/mesa_shader_cache.
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
  // GStreamer, started by the engine for the first sound or video, keeps the list of its plugins in
  // ~/.cache/gstreamer-1.0. It has no switch for that, but it keeps the list in memory when the file
  // cannot be created, and no file or folder can ever be created below /proc.
  g_setenv("GST_REGISTRY_1_0", "/proc/self/no-gstreamer-registry/registry.bin", TRUE);
  // GStreamer's code generator makes a temporary file in the runtime folder to hold the machine code
  // it compiles; its plain-C fallbacks need none and are fast enough for a welcome page's sound.
  g_setenv("ORC_CODE", "backup", TRUE);
  // Where no PulseAudio server answers, GStreamer's automatic sound output tries JACK next, and the
  // JACK client library creates its metadata database in /dev/shm even when no JACK server runs. A
  // rank the user gives JACK's output explicitly comes later in the list and still counts.
  std::string ranks = "jackaudiosink:NONE";
  if (const char* chosen = g_getenv("GST_PLUGIN_FEATURE_RANK"); chosen != nullptr && *chosen != '\0')
    ranks += std::string(",") + chosen;
  g_setenv("GST_PLUGIN_FEATURE_RANK", ranks.c_str(), TRUE);
  // The PulseAudio client creates a "pulse" folder in the runtime folder (and tries to start a sound
  // server) when it looks for the default server; without a runtime folder it makes one of its own
  // below ~/.config/pulse. Naming that same default server keeps it from both, and a running sound
  // server is found just the same. Without a runtime folder the server is looked for where the
  // system keeps the user's runtime folder.
  const char* runtimeFolder = g_getenv("XDG_RUNTIME_DIR");
  const std::string soundFolder = runtimeFolder != nullptr && *runtimeFolder == '/'
                                      ? std::string(runtimeFolder)
                                      : "/run/user/" + std::to_string(getuid());
  if (g_getenv("PULSE_SERVER") == nullptr)
    g_setenv("PULSE_SERVER", ("unix:" + soundFolder + "/pulse/native").c_str(), TRUE);
  // The engine compiles the content rules that keep the disc's pages from the computer's other files
  // through files of the temporary folder, which live for a moment. The runtime folder, private to the
  // user and in memory, holds them where there is one; GLib reads the variable once, on first use.
  if (runtimeFolder != nullptr && *runtimeFolder == '/' && g_file_test(runtimeFolder, G_FILE_TEST_IS_DIR))
    g_setenv("TMPDIR", runtimeFolder, TRUE);
  // Without a session bus, GLib starts one of its own on the first call that wants it (dbus-launch,
  // which writes below ~/.dbus and leaves its daemon and the accessibility bus's running for good).
  // A bus address that names no bus makes those calls fail at once instead.
  if (const char* bus = g_getenv("DBUS_SESSION_BUS_ADDRESS"); bus == nullptr || *bus == '\0')
    g_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", TRUE);
  return user;
}

void KeepPreferencesInMemory() {
  // GLib picks the default store once, by this variable, the first time it is asked for it; the
  // variable is then put back as the user had it, before any helper or program is started.
  const char* own = g_getenv("GSETTINGS_BACKEND");
  const std::string saved = own != nullptr ? own : "";
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  // GLib keeps its own reference to the default store.
  g_object_unref(g_settings_backend_get_default());
  if (own != nullptr)
    g_setenv("GSETTINGS_BACKEND", saved.c_str(), TRUE);
  else
    g_unsetenv("GSETTINGS_BACKEND");
}

}  // namespace welcome
