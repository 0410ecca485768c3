#pragma once

// Reading a file of the disc with a bound on its size. A disc may hold anything: a page of gigabytes,
// a style sheet that is a device or a named pipe, a link that leads round. Each is refused before it is
// read, with the reason in words an author can act on, and nothing larger than the bound is read at all.

#include <cstddef>
#include <string>

#include "util/Result.h"

namespace welcome::check {

// Far beyond any page or style sheet an author writes, and small enough that the parsers' own
// structures (many times the text's size) stay within a few hundred megabytes.
inline constexpr size_t kPageSizeBound = size_t{8} << 20;
inline constexpr size_t kStyleSheetSizeBound = size_t{4} << 20;
inline constexpr size_t kScriptSizeBound = size_t{4} << 20;

// The file's text, or why it was not read, in words for a report: "it is a named pipe, not a file",
// ... what: "a page", "a style sheet", ... for the reason a file larger than bound gives.
TResult<std::string> ReadDiscFile(const std::string& path, size_t bound, const char* what);

// "16 MiB", "4 MiB": a bound as the reports give it.
std::string SizeInWords(size_t bytes);

}  // namespace welcome::check
