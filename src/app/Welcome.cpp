#include "app/Welcome.h"

#include "app/SingleInstanceGuard.h"
#include "dialog/dvdunit1.h"
#include "util/ProgramFolder.h"

namespace welcome {

int RunWelcome(const std::function<std::unique_ptr<TToolkit>()>& initialiseToolkit) {
  // Held, never waited on, until the process ends; a second copy ends here without showing anything.
  const auto guard = AcquireSingleInstance(kSingleInstanceName);
  if (!guard) return 0;

  const auto toolkit = initialiseToolkit();
  if (!toolkit) return 0;
  toolkit->SetTitle(kApplicationTitle);
  TDvdWelcomeDlg DvdWelcomeDlg(*toolkit, ProgramFolder());
  toolkit->Run();
  return 0;
}

}  // namespace welcome
