#pragma once

#include <string>

#include "CheckReport.h"

namespace welcome::check {

// The icon both launchers show on their window: the one autorun.inf names, when it can be shown, else
// their own. Said only for a disc whose autorun.inf names an icon.
void CheckWindowIcon(const std::string& folder, TCheckReport& report);

}  // namespace welcome::check
