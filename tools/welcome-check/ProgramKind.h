#pragma once

// What kind of program a disc file is, told by its first bytes as the systems tell it: Windows runs
// only its own executable format, Linux runs its own format and scripts that name their interpreter,
// and only those that the Linux launcher's own test lets it start.

#include <string>

namespace welcome::check {

enum class TProgramKind {
  WindowsProgram,  // MZ header with a PE signature
  LinuxProgram,    // ELF
  Script,          // starts with #!
  None,            // anything else: a document, an empty file, an old DOS program
  Unreadable,      // the file may not be read
};

struct TProgramFacts {
  TProgramKind Kind = TProgramKind::None;
  bool Executable = false;  // marked as a program for someone: any of the Linux execute bits
  bool Runs = false;        // the Linux launcher starts it as a program, as this user on this system
  std::string Reason{};     // Unreadable: the system's reason
};

TProgramFacts InspectProgram(const std::string& path);

// "a Windows program", "a Linux program", "a script", "no program"
std::string DescribeKind(TProgramKind kind);

}  // namespace welcome::check
