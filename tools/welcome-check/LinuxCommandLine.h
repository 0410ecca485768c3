#pragma once

#include <string>

namespace welcome::check {

// Whether the Linux launcher can split a command line into words: it uses the shell's quoting rules,
// and a line with an unbalanced quotation mark starts nothing.
bool LinuxLauncherCanSplit(const std::string& commandLine);

}  // namespace welcome::check
