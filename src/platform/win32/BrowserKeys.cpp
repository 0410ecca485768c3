#include "platform/win32/BrowserKeys.h"

#include <algorithm>
#include <array>

namespace welcome::win32 {
namespace {

// The keys that Control changes only into editing and moving about a text: select all, copy, cut,
// paste, undo and redo, and word-wise moves and deletes. The modifiers' own presses come here too.
constexpr std::array<UINT, 19> kControlKeysOfTheText = {
    'A',      'C',   'V',     'X',     'Z',    'Y',    VK_INSERT, VK_DELETE,  VK_BACK, VK_LEFT,
    VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_TAB, VK_SHIFT,  VK_CONTROL, VK_MENU,
};

// Keys that are engine commands whatever is held with them: the browser keys of some keyboards, the
// context-menu key and every function key (help, find, refresh, caret browsing, full screen).
bool IsCommandOnItsOwn(UINT key) {
  if (key >= VK_F1 && key <= VK_F24) return true;
  return key == VK_APPS || key == VK_BROWSER_SEARCH || key == VK_BROWSER_FAVORITES || key == VK_BROWSER_HOME;
}

}  // namespace

bool IsEngineCommandKey(UINT virtualKey, TKeyModifiers modifiers) {
  // Control with Alt types a letter on many keyboards (AltGr).
  if (modifiers.Control && modifiers.Alt) return false;
  // Alt+F4 is the system's, and closes the launcher.
  if (modifiers.Alt && virtualKey == VK_F4) return false;
  if (IsCommandOnItsOwn(virtualKey)) return true;
  if (modifiers.Control)
    return std::find(kControlKeysOfTheText.begin(), kControlKeysOfTheText.end(), virtualKey) ==
           kControlKeysOfTheText.end();
  // Alt+Home goes to the engine's home page, on the web.
  if (modifiers.Alt) return virtualKey == VK_HOME;
  return false;
}

TKeyModifiers ModifiersHeldNow() {
  const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return {.Control = held(VK_CONTROL), .Alt = held(VK_MENU), .Shift = held(VK_SHIFT)};
}

}  // namespace welcome::win32
