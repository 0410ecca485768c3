#pragma once

namespace welcome::win32 {

// Masks every floating-point exception on the calling thread. Script engines and media codecs in the
// browser control compute with values that would otherwise trap.
void MaskFloatingPointExceptions();

}  // namespace welcome::win32
