#pragma once

// How deep a page nests its elements, found from its text in one pass before the HTML parser sees it:
// the parser's time grows with the square of the depth, so a page nested a million deep would hold
// the check for many minutes.

#include <cstddef>
#include <string_view>

namespace welcome::check {

// Far deeper than any page is written (browsers themselves stop nesting at a few hundred levels),
// and shallow enough that the parser reads a page of that depth in well under a second.
inline constexpr size_t kNestingBound = 25000;

// The depth the page's tags reach, counted at most up to bound + 1. Elements that a browser closes by
// itself (paragraphs, list items, table cells, the void ones) and the text of script, style and
// the like do not count, so the count stays near the depth the parser builds; it never falls short of it
// for pages of plain nested containers.
size_t DeepestNesting(std::string_view html, size_t bound = kNestingBound);

}  // namespace welcome::check
