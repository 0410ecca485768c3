#pragma once

// The entries below a disc folder whose addresses lie below the folder's own but whose contents do
// not: links that lead out of the folder, and files that are no regular file (a pipe, a device, a
// socket), which the engine would read without end.

#include <string>
#include <vector>

namespace welcome {

// The paths, relative to `discFolder` and joined with '/', of every such entry, found by a bounded
// walk that follows the links that lead to folders inside the disc. A folder link leading out is one
// entry: nothing below it is read.
std::vector<std::string> DiscEntriesLeadingOut(const std::string& discFolder);

}  // namespace welcome
