#pragma once

#include <string>

#include "CheckOptions.h"
#include "CheckReport.h"
#include "LauncherFacts.h"

namespace welcome::check {

// The caption and installer names the launcher will use, the settings line that set each, and the
// lines that look meant but do not count.
// An installer name that climbs out of "Install" or names a path of its own is a warning.
void CheckSettings(const std::string& discFolder, const TLauncherFacts& facts, TCheckReport& report,
                   const TCheckOptions& options = {});

}  // namespace welcome::check
