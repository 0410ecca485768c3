/*
 * Turns a key value into a key code without keeping state, by range arithmetic for letters, digits
 * and F1 to F12 and by single cases for the rest.
 */
#include "platform/gtk/GtkKeys.h"

#include <gdk/gdkkeysyms.h>

namespace welcome {

std::uint16_t VirtualKeyOf(unsigned keyval) {
  // Both letter cases share one code, 'a' and 'A' giving 65; the form passes Shift separately.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<std::uint16_t>('A' + keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<std::uint16_t>('A' + keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<std::uint16_t>('0' + keyval - GDK_KEY_0);
  // F5 lies 4 past F1, so it gives 0x74.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
    return static_cast<std::uint16_t>(0x70 + keyval - GDK_KEY_F1);
  switch (keyval) {
    case GDK_KEY_Escape:
      return 27;
    case GDK_KEY_BackSpace:
      return 8;
    case GDK_KEY_Tab:
    // GDK usually reports Shift+Tab as this value.
    case GDK_KEY_ISO_Left_Tab:
      return 9;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return 13;
    case GDK_KEY_space:
      return 32;
    case GDK_KEY_Page_Up:
      return 33;
    case GDK_KEY_Page_Down:
      return 34;
    case GDK_KEY_End:
      return 35;
    case GDK_KEY_Home:
      return 36;
    case GDK_KEY_Left:
      return 37;
    case GDK_KEY_Up:
      return 38;
    case GDK_KEY_Right:
      return 39;
    case GDK_KEY_Down:
      return 40;
    case GDK_KEY_Insert:
      return 45;
    case GDK_KEY_Delete:
      return 46;
    default:
      // On 0 the form's OnKeyPress raises no KeyDown and lets GTK go on with the key; keypad
      // digits end here too.
      return 0;
  }
}

}  // namespace welcome
