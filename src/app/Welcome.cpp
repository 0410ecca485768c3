#include "app/Welcome.h"

#include "app/SingleInstanceGuard.h"
#include "dialog/dvdunit1.h"
#include "util/ProgramFolder.h"

namespace welcome {

int RunWelcome(const std::function<std::unique_ptr<TToolkit>()>& initialiseToolkit) {
  // Held, never waited on, until the process ends; a second copy ends here without showing anything.
  const auto guard = AcquireSingleInstance(kSingleInstanceName);
  if (!guard) return 0;

  // A toolkit that cannot start (no display, no browser engine) ends the launcher quietly.
  try {
    const auto toolkit = initialiseToolkit();
    if (!toolkit) return 0;
    toolkit->SetTitle(kApplicationTitle);
    TDvdWelcomeDlg DvdWelcomeDlg(*toolkit, ProgramFolder());
    toolkit->Run();
  } catch (...) {  // NOLINT(bugprone-empty-catch)
  }
  return 0;
}

}  // namespace welcome
