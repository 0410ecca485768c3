#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Toolkit.h"

namespace welcome {

// Whether a frame shows no document of its own yet (a new frame, `about:blank`, `about:srcdoc`): its
// content is its parent's.
bool HasNoDocumentOfItsOwn(std::string_view documentUrl);

// Only the disc's own pages may command the launcher: the top document must be one of the disc's, and
// so must the navigating frame's or, while that frame has no document of its own yet, the document
// that holds the frame. A document is one of the disc's when it is a `file:` URL whose path, with
// percent-escapes decoded and "." and ".." segments resolved, lies at or below the program folder. A
// folder written the Windows way (a drive letter or a UNC share) is compared without regard to letter
// case, as Windows names files; `file://localhost/` is the local machine and `file://server/share/` a
// UNC share. Where the engine has written the start page's address, a document is also one of the
// disc's when its address begins with the folder part of that address, written the same way, and goes
// on with a path that stays inside. Where the view cannot tell who asked, every document it shows must
// be one of the disc's (or have no document of its own).
bool IsDiscSource(const TNavigationSource& source, std::string_view programFolder);

// The path below the program folder that a `file:` URL names, with "/" separators and in its own letter
// case; empty for the folder itself ("file:///disc/"). Nothing when the URL names no place at or below the
// folder, by the rules of IsDiscSource.
std::optional<std::string> DiscRelativePath(std::string_view url, std::string_view programFolder);

}  // namespace welcome
