#include "platform/win32/Win32Desktop.h"

#include <vector>

#include "platform/FileSystem.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

// After windows.h, which they build on.
#include <shellapi.h>

namespace welcome::win32 {

// The Windows shell opens programs, documents and links alike, each with its registered handler.
void TWin32Desktop::ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file,
                              TShowMode show, TShellItem /*item*/) {
  ShellExecuteW(static_cast<HWND>(owner), Utf8ToWide(verb).c_str(), Utf8ToWide(file).c_str(), nullptr,
                nullptr, static_cast<int>(show));
}

namespace {

// The program's path in quotation marks, one blank, and the arguments exactly as the page gave them:
// the program splits them into words by its own rules.
std::wstring CommandLineOf(const std::wstring& program, const std::string& arguments) {
  return L"\"" + program + L"\" " + Utf8ToWide(arguments);
}

}  // namespace

void TWin32Desktop::RunProgram(const std::string& program, const std::string& arguments, TShowMode show) {
  // Naming the program as well as the command line keeps the system from guessing which file a path
  // with blanks means; the program reads its words from the command line, which holds the arguments
  // unchanged.
  const std::wstring programPath = Utf8ToWide(program);
  const std::wstring commandLine = CommandLineOf(programPath, arguments);
  std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(programPath.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started))
    return;
  // Never waited for: the handles only go back to the system.
  const TUniqueHandle process(started.hProcess);
  const TUniqueHandle thread(started.hThread);
}

bool TWin32Desktop::IsConnected() {
  using TGetConnectedState = BOOL(WINAPI*)(LPDWORD, DWORD);
  if (!FWininet) FWininet.emplace(L"wininet.dll");
  const auto getConnectedState = FWininet->Function<TGetConnectedState>("InternetGetConnectedState");
  DWORD kinds = 0;
  return getConnectedState && getConnectedState(&kinds, 0) != FALSE;
}

void TWin32Desktop::MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                               TMessageIcon icon) {
  const UINT iconStyle = icon == TMessageIcon::Error ? MB_ICONERROR : MB_ICONEXCLAMATION;
  MessageBoxW(static_cast<HWND>(owner), Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(),
              MB_OK | iconStyle);
}

bool TWin32Desktop::QuietFileExists(const std::string& path) {
  const TErrorModeScope quiet(SEM_FAILCRITICALERRORS);
  return FileExists(path);
}

}  // namespace welcome::win32
