#include <cstdio>
#include <utility>

#include "app/Welcome.h"
#include "platform/gtk/EngineEnvironment.h"
#include "platform/gtk/GtkToolkit.h"
#include "platform/gtk/StartFailureBox.h"

int main() {
  // Before any library reads them: the toolkit, the graphics driver and the media framework look at
  // the process environment only once, when they start.
  auto userEnvironment = welcome::KeepEngineFromWritingFiles();
  welcome::KeepPreferencesInMemory();
  // A launcher that cannot start says why, so that whoever started it (a desktop's log, a terminal)
  // can tell; only a second copy gives way without a word. Once a display is open, the person at the
  // screen, who may have started it with a double click, sees why in a box as well.
  const auto failure = welcome::RunWelcome(
      [&userEnvironment] { return welcome::CreateGtkToolkit(std::move(userEnvironment)); });
  if (failure) {
    std::fprintf(stderr, "%s: %s\n", welcome::kApplicationTitle, failure->c_str());
    std::fflush(stderr);
    welcome::ShowStartFailure(welcome::kApplicationTitle, *failure);
    return 1;
  }
  return 0;
}
