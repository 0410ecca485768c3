#include "platform/win32/ComResult.h"

#include "platform/win32/Win32Text.h"

namespace welcome::win32 {

std::string ComErrorText(HRESULT result) {
  if (std::string message = SystemMessage(static_cast<unsigned long>(result)); !message.empty())
    return message;
  // Written out by hand: the C library's formatter would add some 40 KB of floating-point code.
  std::string fallback = "OLE error ";
  for (int shift = 28; shift >= 0; shift -= 4)
    fallback += "0123456789ABCDEF"[(static_cast<unsigned long>(result) >> shift) & 0xF];
  return fallback;
}

void FailWith(const std::string& what, HRESULT result) {
  throw TToolkitFailure(what + ": " + ComErrorText(result));
}

void FailWithLastError(const std::string& what) { FailWith(what, HRESULT_FROM_WIN32(GetLastError())); }

}  // namespace welcome::win32
