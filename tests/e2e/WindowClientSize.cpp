// Prints the dialog's client area as its form description gives it, for the scripts of the
// end-to-end and preview tests: WIDTHxHEIGHT.
#include <cstdio>

#include "dialog/dvdunit1_form.h"

int main() {
  std::printf("%dx%d", welcome::kWindowClientWidth, welcome::kWindowClientHeight);
  return 0;
}
