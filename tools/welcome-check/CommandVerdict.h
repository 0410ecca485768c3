#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CheckOptions.h"
#include "CheckReport.h"
#include "LauncherFacts.h"

namespace welcome::check {

// The disc file a page command relies on.
enum class TNeed { None, Licence, MainInstaller, ExtraInstaller, LessonPlayer };

// The role of the file in the report: "licence", "main installer", ...; empty for None.
std::string RoleOf(TNeed need);

struct TProblem {
  TSeverity Severity;
  std::string Message{};
  bool Unchecked = false;  // a file it needs could not be looked for
};

struct TVerdict {
  std::string Command{};  // the page-command function, empty when none is recognised
  std::string Argument{};
  bool Cancelled = false;
  std::string Outcome{};
  TNeed Need = TNeed::None;
  std::vector<TProblem> Problems{};
};

// What the launcher does when the view is about to navigate to the address: recognised by the launcher's
// own matching, with the near miss named when an address was plainly meant as a command and is not one.
// A file the launcher looks up by its exact name that lies there only in other letter case works on
// Windows alone, which matters only when the target includes Linux.
TVerdict JudgeNavigation(std::string_view url, const std::string& discFolder, const TLauncherFacts& facts,
                         const TCheckOptions& options = {});

// The page-command prefix whose function the text names, in any letter case; empty when it names none.
std::string_view MeantPrefixOf(std::string_view text);

}  // namespace welcome::check
