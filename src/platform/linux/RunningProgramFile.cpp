#include <unistd.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace welcome {

std::string RunningProgramFile() {
  // Linux names the running program file here; the link's length is only known once it fits.
  std::vector<char> buffer(1024);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace welcome
