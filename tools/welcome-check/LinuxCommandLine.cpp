#include "LinuxCommandLine.h"

#include <glib.h>

#include <memory>

namespace welcome::check {
namespace {

struct TStrvFree {
  void operator()(gchar** strv) const { g_strfreev(strv); }
};
struct TErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

}  // namespace

bool LinuxLauncherCanSplit(const std::string& commandLine) {
  gchar** rawWords = nullptr;
  GError* rawError = nullptr;
  const bool split = g_shell_parse_argv(commandLine.c_str(), nullptr, &rawWords, &rawError) != FALSE;
  const std::unique_ptr<gchar*, TStrvFree> words(rawWords);
  const std::unique_ptr<GError, TErrorFree> error(rawError);
  return split;
}

}  // namespace welcome::check
