// Watches an X display for the benchmark: prints "mapped NS" when a top-level window is mapped and
// "painted NS" when a given colour first shows at that window's bottom-right corner (two pixels in),
// NS being CLOCK_MONOTONIC nanoseconds, the clock Python's time.monotonic_ns() reads. Ends after
// "painted", or after "mapped" when no colour is given.
//
//     screen_watch [RED GREEN BLUE]

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool CornerHasColour(Display* display, Window window, unsigned long red, unsigned long green,
                     unsigned long blue) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
    return false;
  XImage* image =
      XGetImage(display, window, attributes.width - 2, attributes.height - 2, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long value = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return ((value >> 16) & 0xff) == red && ((value >> 8) & 0xff) == green && (value & 0xff) == blue;
}

}  // namespace

int main(int argc, char** argv) {
  const bool watchColour = argc == 4;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "screen_watch: cannot open the display\n");
    return 2;
  }
  // Errors for windows that go away while they are examined are expected; they must not end the watch.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  Window mapped = 0;
  while (mapped == 0) {
    XEvent event{};
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect) mapped = event.xmap.window;
  }
  std::printf("mapped %lld\n", MonotonicNanoseconds());
  std::fflush(stdout);
  if (!watchColour) return 0;
  const unsigned long red = std::strtoul(argv[1], nullptr, 10);
  const unsigned long green = std::strtoul(argv[2], nullptr, 10);
  const unsigned long blue = std::strtoul(argv[3], nullptr, 10);
  while (!CornerHasColour(display, mapped, red, green, blue))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::printf("painted %lld\n", MonotonicNanoseconds());
  return 0;
}
