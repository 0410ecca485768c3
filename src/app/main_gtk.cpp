#include "app/Welcome.h"
#include "platform/gtk/GtkToolkit.h"
#include "platform/gtk/QuietEngine.h"

int main() {
  // Before any library reads them: the toolkit, the graphics driver and the media framework look at
  // the process environment only once, when they start.
  welcome::KeepEngineFromWritingFiles();
  return welcome::RunWelcome([] { return welcome::CreateGtkToolkit(); });
}
