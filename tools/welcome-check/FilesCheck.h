#pragma once

#include <string>

#include "CheckReport.h"
#include "LauncherFacts.h"
#include "PageCrawl.h"

namespace welcome::check {

// The start page, the licence, both installers and the lesson player: which are there, and which the
// pages ask for.
void CheckFiles(const std::string& discFolder, const TLauncherFacts& facts, const TNeedCounts& needs,
                TCheckReport& report);

}  // namespace welcome::check
