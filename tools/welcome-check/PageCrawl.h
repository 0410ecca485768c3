#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "CheckReport.h"
#include "CommandVerdict.h"
#include "LauncherFacts.h"

namespace welcome::check {

// How many page commands need each disc file, indexed by TNeed.
using TNeedCounts = std::array<int, 5>;

// Visits every page reachable from the start page (when it is there) and from the language pages
// through links and frames, each once, and judges every page command on them.
TNeedCounts CrawlPages(const std::filesystem::path& discRoot, const std::string& discFolder,
                       const TLauncherFacts& facts, const TCheckOptions& options, TCheckReport& report,
                       bool fromStartPage = true,
                       const std::vector<std::filesystem::path>& languagePages = {});

}  // namespace welcome::check
