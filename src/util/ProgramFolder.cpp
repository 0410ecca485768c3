/*
 * Cuts a program file's path down to its folder.
 */
#include "util/ProgramFolder.h"

#include "platform/FileSystem.h"

namespace welcome {

std::string ProgramFolderOf(std::string_view programFile) {
  const auto last = programFile.find_last_of(kFolderEnds);
  if (last == std::string_view::npos) return {};
  // The + 1 keeps the separator, so "D:\x.exe" gives "D:\".
  return std::string(programFile.substr(0, last + 1));
}

std::string ProgramFolder() { return ProgramFolderOf(RunningProgramFile()); }

}  // namespace welcome
