#include "platform/linux/ProgramFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace welcome {

TNativeFormat NativeFormatOf(std::string_view head) {
  if (head.starts_with("\x7f"
                       "ELF"))
    return TNativeFormat::Binary;
  if (head.starts_with("#!")) return TNativeFormat::Script;
  return TNativeFormat::None;
}

bool IsProgramFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
    return false;
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  file.read(magic, sizeof magic);
  return NativeFormatOf(std::string_view(magic, static_cast<size_t>(file.gcount()))) != TNativeFormat::None;
}

}  // namespace welcome
