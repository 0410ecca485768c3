#pragma once

#include <string>
#include <string_view>

#include "dialog/PageCommandTable.h"

namespace welcome {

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

}  // namespace welcome
