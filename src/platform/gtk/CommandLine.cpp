/*
 * Builds the argument vector in two passes: quoted prefixes are tested against the file system,
 * shortest first, then GLib splits the remaining text, or the whole line when no prefix names a
 * file.
 */
#include "platform/gtk/CommandLine.h"

#include <glib.h>
#include <sys/stat.h>

#include <memory>

namespace welcome {
namespace {

struct TStrvFree {
  void operator()(gchar** strv) const { g_strfreev(strv); }
};
struct TErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

// Symbolic links are followed, so a link to a regular file counts; a folder does not.
bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> argv;
  std::string words = commandLine;
  // For "/a"b/run" -x the quotes at 3 and 9 give /a, then /a"b/run.
  for (auto end = commandLine.find('"', 1); commandLine.starts_with('"') && end != std::string::npos;
       end = commandLine.find('"', end + 1)) {
    if (std::string path = commandLine.substr(1, end - 1); IsFile(path)) {
      argv.push_back(std::move(path));
      words = commandLine.substr(end + 1);
      break;
    }
  }
  gchar** raw = nullptr;
  GError* rawError = nullptr;
  const bool split = g_shell_parse_argv(words.c_str(), nullptr, &raw, &rawError) != FALSE;
  const std::unique_ptr<gchar*, TStrvFree> parsed(raw);
  const std::unique_ptr<GError, TErrorFree> error(rawError);
  // Blanks alone after the program start it without words.
  if (!split && (argv.empty() || !g_error_matches(error.get(), G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING)))
    return std::nullopt;
  // After blanks alone the array is still null, and argv keeps just the program.
  for (gchar** word = parsed.get(); word != nullptr && *word != nullptr; ++word) argv.emplace_back(*word);
  return argv;
}

}  // namespace welcome
