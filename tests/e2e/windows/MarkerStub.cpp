// Stands in for an installer or the lesson player on a test disc: writes its own command line, in
// UTF-8, to a marker file named after itself ("<program>.ran" beside it), then ends. It asks the system
// in UTF-16, so that what it records is what it was given, whatever the code pages involved.
#include <windows.h>

#include <string>

int main() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return 1;
  path.resize(length);
  const std::wstring marker = path + L".ran";

  const std::wstring commandLine = GetCommandLineW();
  const int size = WideCharToMultiByte(CP_UTF8, 0, commandLine.data(), static_cast<int>(commandLine.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string line(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, commandLine.data(), static_cast<int>(commandLine.size()), line.data(), size,
                      nullptr, nullptr);
  line += "\n";

  const HANDLE file = CreateFileW(marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 1;
}
