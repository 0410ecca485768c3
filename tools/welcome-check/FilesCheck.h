#pragma once

#include <filesystem>
#include <string>

#include "CheckOptions.h"
#include "CheckReport.h"
#include "LauncherFacts.h"
#include "PageCrawl.h"
#include "dialog/PageCommandTable.h"

namespace welcome::check {

// Whether the Files table lists a file that a row of the page-command table needs: one that no page asks
// for and that is not on the disc is listed only when the row says always.
bool IsListed(const TDiscFile& file, TListing listing);

// The start page, the licence, both installers, the lesson player, the launchers and autorun.inf: which
// are there, as which platform finds them, which platform can run each program, and which the pages
// ask for.
void CheckFiles(const std::filesystem::path& discRoot, const TLauncherFacts& facts, const TNeedCounts& needs,
                const TCheckOptions& options, TCheckReport& report);

}  // namespace welcome::check
