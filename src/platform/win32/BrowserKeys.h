#pragma once

#include "platform/win32/Win32.h"

namespace welcome::win32 {

// The modifier keys held with a key press.
struct TKeyModifiers {
  bool Control = false;
  bool Alt = false;
  bool Shift = false;
};

// Whether a key press inside the page is one of the engine's own commands, which the view keeps from
// the engine (and from the page): printing, opening, saving, a new window, find, the home page, help,
// caret browsing, zoom, and every other key with Control or a function key. What edits text and moves
// about the page stays the page's: typing (Control with Alt is AltGr on many keyboards), the clipboard
// and undo keys, Tab, Enter, the arrows, Backspace and Alt with the left and right arrows, the page's
// own access keys (Alt and a letter), and Alt+F4, which closes the launcher.
bool IsEngineCommandKey(UINT virtualKey, TKeyModifiers modifiers);

// The modifiers held with the key message being handled now.
TKeyModifiers ModifiersHeldNow();

}  // namespace welcome::win32
