#pragma once

#include <array>
#include <string>
#include <string_view>

namespace welcome {

// The vocabulary of page commands, the one definition that the dialog, the Linux bridge script and the
// disc checker share. Each command is its prefix, then the argument, then "')".
inline constexpr std::string_view kScriptScheme = "javascript:";
inline constexpr std::string_view kWebLinkPrefix = "javascript:ts_weblink('";
inline constexpr std::string_view kLessonPrefix = "javascript:tsShowYouTube('";
inline constexpr std::string_view kDoitPrefix = "javascript:ts_doit('";
inline constexpr std::string_view kCommandEnd = "')";

// A URL without this word anywhere holds no page command.
inline constexpr std::string_view kScriptWord = kScriptScheme.substr(0, kScriptScheme.size() - 1);

// The prefixes in the order in which they win when a URL holds several.
inline constexpr std::array<std::string_view, 3> kCommandPrefixes = {kWebLinkPrefix, kLessonPrefix,
                                                                     kDoitPrefix};

// The script function a prefix calls ("ts_doit" for the doit prefix): a page can also call it directly.
constexpr std::string_view FunctionNameOf(std::string_view prefix) {
  constexpr std::string_view kOpen = "('";
  if (prefix.starts_with(kScriptScheme)) prefix.remove_prefix(kScriptScheme.size());
  if (prefix.ends_with(kOpen)) prefix.remove_suffix(kOpen.size());
  return prefix;
}

enum class TPageCommand { None, WebLink, Lesson, Doit };
enum class TDoitAction { None, ViewEula, InstallApp, InstallExtra };

struct TDoitWord {
  std::string_view Word;
  TDoitAction Action;
};
// The words of the doit command, compared with the whole argument, letter case significant.
inline constexpr std::array<TDoitWord, 3> kDoitWords = {{
    {"VIEW_EULA", TDoitAction::ViewEula},
    {"INSTALL_APP", TDoitAction::InstallApp},
    {"INSTALL_EXTRA", TDoitAction::InstallExtra},
}};

// What a navigation URL asks of the launcher. A handled navigation is cancelled, whether or not its
// argument leads to an action.
struct TPageCommandMatch {
  TPageCommand Command = TPageCommand::None;
  std::string Argument;
  bool Handled = false;
};

// Whether the engine reads a URL as a `javascript:` URL: it skips leading blanks and control characters,
// drops tabs and line breaks, and takes the scheme in any letter case. The bridge script applies the
// same reading to the URL text a page writes.
bool IsScriptUrl(std::string_view url);

// Recognises a page command by plain, case-sensitive search on the raw URL text: nothing is decoded
// or trimmed. Only a `javascript:` URL can be a page command: command text inside any other address
// (its path, query or fragment) is an ordinary navigation, since anyone can make such an address. When
// several prefixes are present the web link wins over the lesson, the lesson over doit; a web-link prefix
// without any "')" counts for nothing. The argument is the text after the first occurrence of the prefix,
// up to the first "')" of the whole URL, and empty when that "')" lies at or before the argument's start.
TPageCommandMatch MatchPageCommand(std::string_view url);

TDoitAction DoitActionOf(std::string_view word);

}  // namespace welcome
