#include "platform/win32/HostFeatures.h"

#include "platform/win32/Win32.h"

// After windows.h, which it builds on.
#include <urlmon.h>

namespace welcome::win32 {

void EnableHostSafeguards(const TSystemLibrary& urlmon) {
  // Local machine lockdown is left off: it stops the disc's pages' script. Input prompts are blocked
  // in the Internet zone only, where web content comes from: a web page's `prompt()` is the one script
  // dialog that the engine never asks its host about. Popup management is left off: the view reports
  // every new window and opens none.
  constexpr INTERNETFEATURELIST kSafeguards[] = {
      FEATURE_OBJECT_CACHING,
      FEATURE_ZONE_ELEVATION,
      FEATURE_MIME_HANDLING,
      FEATURE_MIME_SNIFFING,
      FEATURE_WINDOW_RESTRICTIONS,
      FEATURE_DISABLE_MK_PROTOCOL,
      FEATURE_SECURITYBAND,
      FEATURE_RESTRICT_ACTIVEXINSTALL,
      FEATURE_VALIDATE_NAVIGATE_URL,
      FEATURE_RESTRICT_FILEDOWNLOAD,
      FEATURE_ADDON_MANAGEMENT,
      FEATURE_PROTOCOL_LOCKDOWN,
      FEATURE_HTTP_USERNAME_PASSWORD_DISABLE,
      FEATURE_SAFE_BINDTOOBJECT,
      FEATURE_UNC_SAVEDFILECHECK,
      FEATURE_DISABLE_TELNET_PROTOCOL,
      FEATURE_BLOCK_INPUT_PROMPTS,
  };
  using TSetFeatureEnabled = HRESULT(WINAPI*)(INTERNETFEATURELIST, DWORD, BOOL);
  const auto setFeatureEnabled = urlmon.Function<TSetFeatureEnabled>("CoInternetSetFeatureEnabled");
  if (!setFeatureEnabled) return;
  for (const INTERNETFEATURELIST feature : kSafeguards)
    setFeatureEnabled(feature, SET_FEATURE_ON_PROCESS, TRUE);
}

}  // namespace welcome::win32
