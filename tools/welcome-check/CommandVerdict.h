#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CheckOptions.h"
#include "CheckReport.h"
#include "LauncherFacts.h"
#include "dialog/PageCommandTable.h"

namespace welcome::check {

// The role of the file a page command relies on in the report: "licence", "main installer", ...; empty
// for none.
std::string RoleOf(const TPageCommandRow* need);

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
  const TPageCommandRow* Need = nullptr;  // the row whose disc file the command needs, if any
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
