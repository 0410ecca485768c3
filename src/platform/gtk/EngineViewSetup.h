#pragma once

// How the launcher sets up its browser engine, shared by every program that must show a disc page as
// the launcher's window shows it: the context the views share, their settings, and the scripts and
// style sheet each document gets.

#include <string>
#include <vector>

#include "platform/FormDescription.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

// The web process's memory bound: the sample welcome page, with its pictures and its background sound
// playing, keeps the web process at about 170 MB resident; a page that grows past six times that has
// run away.
inline constexpr unsigned kWebProcessMemoryBoundMegabytes = 1024;

// Nothing the pages do is kept, and the web process has a memory bound.
TGObjectPtr<WebKitWebContext> MakeEphemeralContext(const TWebKitLibrary& webKit);

// The view's settings from its description: what it fetches beside a page, and what no page gets.
TGObjectPtr<WebKitSettings> MakeSettings(const TWebKitLibrary& webKit,
                                         const TBrowserViewDescription& description);

// The page-command bridge, asking with marker, for the documents at or below the description's disc
// folder; the document's scroll bars hidden when the description says so.
TGObjectPtr<WebKitUserContentManager> MakeUserContent(const TWebKitLibrary& webKit, const std::string& marker,
                                                      const TBrowserViewDescription& description);

// The engine's content rules that refuse every file: address but those below `discUri` (the disc
// folder's address with its final slash, written exactly; none when it is empty) and let everything
// else through: a disc page reads no file of the computer beside the disc. Below the disc they refuse
// the entries of `leadingOut` (paths relative to the disc folder, see DiscEntriesLeadingOut) and all
// below them. Items of a list, without its brackets, for a list of more rules.
std::string LocalFileRules(const std::string& discUri, const std::vector<std::string>& leadingOut);

// The view's content rules: those of LocalFileRules, and no sound or video from the web, which
// the engine would copy to a file as it fetches it.
std::string ViewContentRules(const std::string& discUri, const std::vector<std::string>& leadingOut);

// The file: address of a path; empty for a path that has none. A `*`, which the engine's allow lists
// read as any text, is written escaped, so that an allow list made from a folder's address names that
// folder alone.
std::string FileUri(const std::string& path);

// The file: address of a folder, with its final slash; empty for a path that has none.
std::string FolderUri(const std::string& folder);

}  // namespace welcome
