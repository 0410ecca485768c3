#pragma once

#include <optional>
#include <string>

namespace welcome::check {

// What the launcher itself settles on for a disc, learnt by creating the real dialog on the in-memory
// toolkit and showing it once.
struct TLauncherFacts {
  std::string Caption{};
  std::string InstallAppName{};
  std::string InstallExtraName{};
  std::string StartPage{};  // full path
};

// The folder must end with a separator, as the launcher's own folder does.
TLauncherFacts LearnLauncherFacts(const std::string& discFolder);

struct TProgramStart {
  std::string Program{};
  std::string Arguments{};
};

// The program the launcher starts for a navigation to the address, or nothing when it starts none.
std::optional<TProgramStart> ProgramStartFor(const std::string& discFolder, const std::string& url);

}  // namespace welcome::check
