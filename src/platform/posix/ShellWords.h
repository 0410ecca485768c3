#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace welcome {

// Splits text into words by the POSIX shell's quoting rules and nothing more: blanks, tabs and line
// breaks part words; backslashes, single and double quotation marks quote; a "#" after a blank or a
// line break makes the rest of its line a comment. Nothing is expanded (no variables, globs, tildes or
// command substitution) and operators such as ";" or "|" are plain characters. Nothing when the text
// cannot be split: a quotation mark that is never closed, or a backslash or a comment's "#" at the
// very end. Text of blanks alone has no words.
std::optional<std::vector<std::string>> SplitShellWords(std::string_view text);

}  // namespace welcome
