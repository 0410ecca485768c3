#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Toolkit.h"

namespace welcome {

// Whether a file's name gives it the type of a web page (HTML or XHTML), which the view shows itself.
bool IsWebPageName(std::string_view name);

// Whether the Windows shell runs a file of this name (a program, a script, an installer package, a
// shortcut) when it is asked to open it, instead of showing it.
bool IsProgramName(std::string_view name);

// A disc page that sends its top frame to one of the disc's files that is no web page (a PDF, a text, an
// office document, a video, a picture on its own, a folder) would leave the user in the engine's own
// viewer, or on an error page, with no way back to the welcome page: such a file goes to the desktop's
// viewer for its type instead, and the welcome page stays. A program goes nowhere else: the view decides
// about it as before. Answers the file's path below the program folder, with "/" separators and empty
// for the folder itself, or nothing when the view goes on with the navigation.
std::optional<std::string> DiscDocumentToView(std::string_view url, const TNavigationSource& source,
                                              std::string_view programFolder);

}  // namespace welcome
