#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "CheckReport.h"
#include "CommandVerdict.h"
#include "LauncherFacts.h"
#include "dialog/PageCommandTable.h"

namespace welcome::check {

// How many page commands need the disc file of each row of the page-command table.
class TNeedCounts {
 public:
  void Add(const TPageCommandRow* need) {
    if (need != nullptr) ++FCounts[RowIndex(*need)];
  }
  int Of(const TPageCommandRow& need) const { return FCounts[RowIndex(need)]; }

 private:
  std::array<int, kPageCommands.size()> FCounts{};
};

// Visits every page reachable from the start page (when it is there) and from the language pages
// through links and frames, each once, and judges every page command on them.
TNeedCounts CrawlPages(const std::filesystem::path& discRoot, const std::string& discFolder,
                       const TLauncherFacts& facts, const TCheckOptions& options, TCheckReport& report,
                       bool fromStartPage = true,
                       const std::vector<std::filesystem::path>& languagePages = {});

}  // namespace welcome::check
