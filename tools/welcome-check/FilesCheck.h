#pragma once

#include <filesystem>
#include <string>

#include "CheckOptions.h"
#include "CheckReport.h"
#include "LauncherFacts.h"
#include "PageCrawl.h"

namespace welcome::check {

// The start page, the licence, both installers, the lesson player, the launchers and autorun.inf: which
// are there, as which platform finds them, which platform can run each program, and which the pages
// ask for.
void CheckFiles(const std::filesystem::path& discRoot, const TLauncherFacts& facts, const TNeedCounts& needs,
                const TCheckOptions& options, TCheckReport& report);

}  // namespace welcome::check
