// Stands in for an installer or the lesson player on a test disc: writes its own command line to a
// marker file named after itself ("<program>.ran" beside it), then ends.
#include <windows.h>

#include <string>

int main() {
  char path[MAX_PATH * 2] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) return 1;
  const std::string marker = std::string(path, length) + ".ran";
  const std::string line = std::string(GetCommandLineA()) + "\n";
  const HANDLE file = CreateFileA(marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 1;
}
