#include "app/Welcome.h"
#include "platform/gtk/GtkToolkit.h"
#include "platform/gtk/QuietEngine.h"

#include <utility>

int main() {
  // Before any library reads them: the toolkit, the graphics driver and the media framework look at
  // the process environment only once, when they start.
  auto userEnvironment = welcome::KeepEngineFromWritingFiles();
  return welcome::RunWelcome(
      [&userEnvironment] { return welcome::CreateGtkToolkit(std::move(userEnvironment)); });
}
