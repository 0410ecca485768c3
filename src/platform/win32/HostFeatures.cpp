#include "platform/win32/HostFeatures.h"

#include "platform/win32/Win32.h"

// After windows.h, which it builds on.
#include <urlmon.h>

namespace welcome::win32 {

void EnableHostSafeguards(const TSystemLibrary& urlmon) {
  // Local machine lockdown and blocked input prompts are left off: they stop the disc's pages' script.
  // Popup management is left off too: the pages' own windows open as they always have.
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
  };
  using TSetFeatureEnabled = HRESULT(WINAPI*)(INTERNETFEATURELIST, DWORD, BOOL);
  const auto setFeatureEnabled = urlmon.Function<TSetFeatureEnabled>("CoInternetSetFeatureEnabled");
  if (!setFeatureEnabled) return;
  for (const INTERNETFEATURELIST feature : kSafeguards)
    setFeatureEnabled(feature, SET_FEATURE_ON_PROCESS, TRUE);
}

}  // namespace welcome::win32
