#include "util/ProgramFolder.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace welcome {

std::string ProgramFolderOf(std::string_view programFile) {
#ifdef _WIN32
  const auto last = programFile.find_last_of("\\:");
#else
  const auto last = programFile.find_last_of('/');
#endif
  if (last == std::string_view::npos) return {};
  return std::string(programFile.substr(0, last + 1));
}

std::string ProgramFolder() {
  std::vector<char> buffer(1024);
  for (;;) {
#ifdef _WIN32
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return ProgramFolderOf(std::string_view(buffer.data(), length));
#else
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size())
      return ProgramFolderOf(std::string_view(buffer.data(), static_cast<size_t>(length)));
#endif
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace welcome
