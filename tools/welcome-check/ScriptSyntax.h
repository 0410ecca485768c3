#pragma once

// Later JavaScript syntax in a script, read from the syntax tree that tree-sitter's JavaScript grammar
// builds: a template literal with nested ${}, a regular expression told from a division, a destructuring
// pattern or a class field is found where the grammar finds it, however the script is laid out.

#include <string_view>
#include <vector>

namespace welcome::check {

struct TSyntaxUse {
  std::string_view Shown;  // how the report names it; the table's construct where it has a row
  std::string_view
      Key;       // the browser data's name for it; empty where the data has none, or it was asked already
  int Line = 1;  // within the code
};

std::vector<TSyntaxUse> FindLaterSyntax(std::string_view code);

}  // namespace welcome::check
