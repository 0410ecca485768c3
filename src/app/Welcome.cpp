#include "app/Welcome.h"

#include <exception>
#include <new>

#include "app/SingleInstanceGuard.h"
#include "dialog/dvdunit1.h"
#include "util/AsciiText.h"
#include "util/ProgramFolder.h"

namespace welcome {

std::optional<std::string> RunWelcome(const std::function<std::unique_ptr<TToolkit>()>& initialiseToolkit) {
  try {
    // Held, never waited on, until the process ends; a second copy ends here without showing anything.
    const auto guard = AcquireSingleInstance(kSingleInstanceName);
    if (!guard) return std::nullopt;
    const auto toolkit = initialiseToolkit();
    toolkit->SetTitle(kApplicationTitle);
    TDvdWelcomeDlg DvdWelcomeDlg(*toolkit, ProgramFolder());
    toolkit->Run();
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& error) {
    return OneLine(error.what());
  } catch (...) {
    return "unexpected error";
  }
  return std::nullopt;
}

}  // namespace welcome
