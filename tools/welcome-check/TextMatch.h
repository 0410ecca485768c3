#pragma once

// Small text comparisons for telling an author what they probably meant.

#include <string>
#include <string_view>

#include "util/AsciiText.h"
#include "util/TextEscapes.h"

namespace welcome::check {

std::string_view TrimBlanks(std::string_view text);
// The number of single-character edits between two texts, letter case ignored.
int EditDistanceIgnoringCase(std::string_view a, std::string_view b);
// A misspelling close enough to be worth naming: one or two edits, on a word longer than the edits.
bool LooksLike(std::string_view written, std::string_view meant);
// Shows control characters and bytes outside plain text as escapes, so a report line stays one line.
std::string Visible(std::string_view text);
// The text made visible and put in double quotation marks.
std::string InQuotes(std::string_view text);

}  // namespace welcome::check
