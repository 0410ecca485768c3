#pragma once

// The files a style sheet or a style attribute names: pictures, fonts and cursors in url(...), and the
// further sheets of @import rules, each with the line it stands on. Both launchers' views load them
// with the page, so each must be on the disc like a file the page names itself.

#include <string>
#include <string_view>
#include <vector>

namespace welcome::check {

struct TCssReference {
  std::string Address{};
  int Line = 1;         // of the style text, from 1
  bool Import = false;  // a further style sheet
};

std::vector<TCssReference> CssReferencesOf(std::string_view css);

}  // namespace welcome::check
