#pragma once

#include <glib.h>

#include <cstdint>

namespace welcome {

// Holds the engine's web processes to a memory bound from outside them. The engine measures a web
// process from a timer of that process's own main loop, which a page's long task holds up for as long
// as it runs (one task of large allocations outgrew a 1 GB bound fivefold before the first
// measurement). This watch measures from the launcher's main loop instead, every tenth of a second:
// a web process of the launcher's whose resident memory passes the bound is killed. The engine's own
// measurement stays: it frees caches as a process nears the bound.
class TWebProcessMemoryWatch {
 public:
  explicit TWebProcessMemoryWatch(std::uint64_t boundBytes);
  ~TWebProcessMemoryWatch();
  TWebProcessMemoryWatch(const TWebProcessMemoryWatch&) = delete;
  TWebProcessMemoryWatch& operator=(const TWebProcessMemoryWatch&) = delete;

  // Whether the watch has killed a web process.
  bool Exceeded() const { return FExceeded; }

 private:
  static gboolean OnTick(gpointer self);
  void Measure();

  std::uint64_t FBoundBytes;
  bool FExceeded = false;
  guint FTimer = 0;
};

}  // namespace welcome
