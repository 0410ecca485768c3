#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Toolkit.h"

namespace welcome {

// Whether a file's name gives it the type of a web page (HTML or XHTML), which the view shows itself.
bool IsWebPageName(std::string_view name);

// Whether a file of this name is a document that the system's desktop shows rather than runs: a PDF, a
// plain or rich text, a picture, an office document, a sound or a video. The list names what may go, so
// that a program type nobody thought of (a shortcut, a help file, a script, a package) goes nowhere. The
// name is read as the system reads it: Windows strips trailing dots and blanks, so "setup.exe." and
// "run.bat " are programs there.
bool IsDocumentName(std::string_view name, TDiscSystem system);

// Whether a file's first bytes leave it a document where the desktop looks at them (Linux): a native
// program, a script naming its interpreter or a desktop entry is never one, whatever its name says.
bool IsDocumentContent(std::string_view head);

// How many of a file's first bytes IsDocumentContent needs.
inline constexpr size_t kDocumentHeadBytes = 4096;

// What becomes of a disc page's navigation of the top frame to one of the disc's files. A file that is
// no web page would leave the user in the engine's own viewer, or on an error page, with no way back to
// the welcome page: a document (or a folder) goes to the desktop's viewer for its type instead, and
// anything else is not opened at all; either way the welcome page stays.
struct TDiscFileRoute {
  enum class TKind { GoOn, View, Refuse };
  TKind Kind = TKind::GoOn;
  // View: the file's path below the program folder, with "/" separators, empty for the folder itself.
  std::string Path{};
};
TDiscFileRoute DiscFileRoute(std::string_view url, const TNavigationSource& source,
                             std::string_view programFolder, TDiscSystem system);

}  // namespace welcome
