// Prints the program folder as the launcher finds its own, for tests that run a copy of this program
// from folders they choose.

#include <cstdio>

#include "util/ProgramFolder.h"

int main() {
  const std::string folder = welcome::ProgramFolder();
  std::fwrite(folder.data(), 1, folder.size(), stdout);
  return folder.empty() ? 1 : 0;
}
