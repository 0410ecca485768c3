#pragma once

#include <string>

#include "CheckReport.h"
#include "LauncherFacts.h"

namespace welcome::check {

// The caption and installer names the launcher will use, the settings line that set each, and the
// lines that look meant but do not count.
void CheckSettings(const std::string& discFolder, const TLauncherFacts& facts, TCheckReport& report);

}  // namespace welcome::check
