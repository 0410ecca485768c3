#pragma once

#include <cstdint>

namespace welcome {

// The key code that the dialog's key handler expects (the Windows virtual-key code) for a GDK key
// value, or 0 for keys that have none.
std::uint16_t VirtualKeyOf(unsigned keyval);

}  // namespace welcome
