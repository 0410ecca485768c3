#include <cstdio>
#include <utility>

#include "app/Welcome.h"
#include "platform/gtk/EngineEnvironment.h"
#include "platform/gtk/GtkToolkit.h"

int main() {
  // Before any library reads them: the toolkit, the graphics driver and the media framework look at
  // the process environment only once, when they start.
  auto userEnvironment = welcome::KeepEngineFromWritingFiles();
  // A launcher that cannot start says why, so that whoever started it (a desktop's log, a terminal)
  // can tell; only a second copy gives way without a word.
  const auto failure = welcome::RunWelcome(
      [&userEnvironment] { return welcome::CreateGtkToolkit(std::move(userEnvironment)); });
  if (failure) {
    std::fprintf(stderr, "%s: %s\n", welcome::kApplicationTitle, failure->c_str());
    return 1;
  }
  return 0;
}
