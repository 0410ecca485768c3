#pragma once

#include <optional>
#include <string>
#include <vector>

namespace welcome {

// Splits a command line the way the Linux launcher starts it: the program path in quotation marks, then
// the words for the program. A path may itself hold quotation marks and backslashes (a disc copied into
// a folder of any name), so the program is the first quoted prefix that names a file, taken as it is;
// only the rest is split into words by the shell's quoting rules, without expanding anything. Nothing
// when the words cannot be split (an unbalanced quotation mark): then nothing is to be started.
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& commandLine);

}  // namespace welcome
