#include "platform/win32/FloatingPoint.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace welcome::win32 {

void MaskFloatingPointExceptions() {
#if defined(__i386__)
  // All six exceptions masked, extended precision, round to nearest: the setting that the control's
  // engines have always been run with inside classic toolkit programs.
  const unsigned short controlWord = 0x133F;
  __asm__ __volatile__("fldcw %0" : : "m"(controlWord));
#elif defined(__x86_64__)
  // x64 code computes in SSE; the x87 unit keeps the system's default, which masks everything.
  _mm_setcsr(_mm_getcsr() | _MM_MASK_MASK);
#endif
}

}  // namespace welcome::win32
