#include "CheckCommandLine.h"

#include <glib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dialog/DiscProfiles.h"
#include "platform/UniqueResource.h"
#include "platform/glib/GObjectPtr.h"
#include "util/Result.h"

namespace welcome::check {
namespace {

using TOptionContextPtr = TUniqueResource<GOptionContext*, &g_option_context_free>;

constexpr const char* kDescription =
    "Reads each disc folder (the one that holds the launcher) as the launcher would and reports the\n"
    "settings it will apply, its files and what every page command on the pages reachable from the\n"
    "start page will do.\n"
    "\n"
    "Exit code: 0 clean, 1 warnings, 2 errors, 3 could not check (a folder or file could not be read),\n"
    "64 wrong usage. With several discs, the highest code of any of them.";

// The words --target takes, as the usage names them: "windows, linux or both".
std::string TargetWords() {
  std::string words;
  for (const TDiscProfile& profile : kDiscProfiles) words.append(profile.TargetWord).append(", ");
  words.resize(words.size() - 2);
  return words + " or both";
}

// A system's own word (its row's target word), or "both" for every system.
TResult<TCheckTarget> ParseTarget(std::string_view text) {
  if (text == "both") return TCheckTarget::Both;
  for (const TDiscProfile& profile : kDiscProfiles)
    if (text == profile.TargetWord) return TargetOn(profile.System);
  return TFailure("--target", "unknown target \"" + std::string(text) + "\": " + TargetWords());
}

TResult<TOutputFormat> ParseFormat(std::string_view text) {
  if (text == "text") return TOutputFormat::Text;
  if (text == "json") return TOutputFormat::Json;
  if (text == "gcc") return TOutputFormat::Gcc;
  return TFailure("--format", "unknown format \"" + std::string(text) + "\": text, json or gcc");
}

// An option's value, or the reason it has none as the command line's error.
template <typename T>
bool Take(const TResult<T>& parsed, T& value, std::string& error) {
  if (!parsed) {
    error = parsed.Failure().Reason();
    return false;
  }
  value = *parsed;
  return true;
}

// --color and --no-color: the last one given wins, as it does for every option given twice.
gboolean SetColour(const gchar* option, const gchar* /*value*/, gpointer data, GError** /*error*/) {
  *static_cast<int*>(data) = std::string_view(option).starts_with("--no-") ? 0 : 1;
  return TRUE;
}

// What the parse writes: the strings and the list of discs it allocates, and the flags it sets.
struct TRawOptions {
  gchar* Format = nullptr;
  gchar* Target = nullptr;
  gchar* Preview = nullptr;
  gchar** Discs = nullptr;
  gboolean Json = FALSE;
  gboolean Quiet = FALSE;
  gboolean Version = FALSE;
};

// The help for --target lives as long as the entries do.
std::array<GOptionEntry, 12> OptionEntries(TRawOptions& raw, const std::string& targetHelp) {
  const auto colour = reinterpret_cast<gpointer>(&SetColour);
  return {{
      {"format", 0, 0, G_OPTION_ARG_STRING, &raw.Format, "Report as text (the default), json or gcc",
       "FORMAT"},
      {"target", 0, 0, G_OPTION_ARG_STRING, &raw.Target, targetHelp.c_str(), "TARGET"},
      {"preview", 0, 0, G_OPTION_ARG_FILENAME, &raw.Preview,
       "Show every page in the Linux launcher's engine at the window's size and put a picture of each "
       "in FOLDER",
       "FOLDER"},
      {"quiet", 'q', 0, G_OPTION_ARG_NONE, &raw.Quiet, "Print only the warnings and errors, one line each",
       nullptr},
      {"color", 0, G_OPTION_FLAG_NO_ARG, G_OPTION_ARG_CALLBACK, colour,
       "Colour the report even when it does not go to a terminal", nullptr},
      {"no-color", 0, G_OPTION_FLAG_NO_ARG, G_OPTION_ARG_CALLBACK, colour, "Never colour the report",
       nullptr},
      {"colour", 0, G_OPTION_FLAG_NO_ARG | G_OPTION_FLAG_HIDDEN, G_OPTION_ARG_CALLBACK, colour, nullptr,
       nullptr},
      {"no-colour", 0, G_OPTION_FLAG_NO_ARG | G_OPTION_FLAG_HIDDEN, G_OPTION_ARG_CALLBACK, colour, nullptr,
       nullptr},
      {"json", 0, 0, G_OPTION_ARG_NONE, &raw.Json, "The same as --format=json", nullptr},
      {"version", 'V', 0, G_OPTION_ARG_NONE, &raw.Version, "Print the version and end", nullptr},
      {G_OPTION_REMAINING, 0, 0, G_OPTION_ARG_FILENAME_ARRAY, &raw.Discs, nullptr,
       "DISC_FOLDER|IMAGE.iso..."},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
  }};
}

// Fills raw from the command line; whatever it allocated there is the caller's to free, parsed or not.
bool ParseOptions(int argc, char** argv, TRawOptions& raw, int& colour, std::string& error) {
  const std::string targetHelp = "The platforms the disc is for: " + TargetWords() + " (the default)";
  const auto entries = OptionEntries(raw, targetHelp);
  const TOptionContextPtr context(g_option_context_new("- what the launcher will do with a disc"));
  // The context takes the group; the group hands the colour setting to its callbacks.
  GOptionGroup* group = g_option_group_new(nullptr, nullptr, nullptr, &colour, nullptr);
  g_option_group_add_entries(group, entries.data());
  g_option_context_set_main_group(context.Get(), group);
  g_option_context_set_description(context.Get(), kDescription);

  GError* rawError = nullptr;
  const bool parsed = g_option_context_parse(context.Get(), &argc, &argv, &rawError);
  const TGErrorPtr parseError(rawError);
  if (!parsed) error = parseError ? parseError->message : "the command line cannot be read";
  return parsed;
}

}  // namespace

bool ParseCheckCommandLine(int argc, char** argv, TCheckCommandLine& commandLine, std::string& error) {
  TRawOptions raw;
  const bool parsed = ParseOptions(argc, argv, raw, commandLine.Colour, error);
  const TGCharPtr format(raw.Format);
  const TGCharPtr target(raw.Target);
  const TGCharPtr preview(raw.Preview);
  const TGStrvPtr discs(raw.Discs);
  if (!parsed) return false;

  commandLine.Version = raw.Version;
  if (preview) {
    commandLine.PreviewFolder = preview.Get();
    if (commandLine.PreviewFolder.empty()) {
      error = "--preview needs a folder for the pictures";
      return false;
    }
  }
  commandLine.Quiet = raw.Quiet;
  if (raw.Json) commandLine.Format = TOutputFormat::Json;
  if (format && !Take(ParseFormat(format.Get()), commandLine.Format, error)) return false;
  if (target && !Take(ParseTarget(target.Get()), commandLine.Options.Target, error)) return false;
  for (gchar** disc = discs.Get(); disc != nullptr && *disc != nullptr; ++disc)
    commandLine.Discs.emplace_back(*disc);
  if (commandLine.Discs.empty() && !commandLine.Version) {
    // "--preview disc" takes the disc for the pictures' folder and leaves no disc.
    error = preview ? "no disc folder given: --preview took \"" + commandLine.PreviewFolder +
                          "\" as the folder for the pictures; write --preview=FOLDER DISC_FOLDER"
                    : "no disc folder given";
    return false;
  }
  return true;
}

bool WantsColour(int colourOption, bool toTerminal) {
  if (colourOption >= 0) return colourOption == 1;
  if (!toTerminal) return false;
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

}  // namespace welcome::check
