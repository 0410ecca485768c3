#include "DiscCheck.h"

#include <filesystem>

#include "DiscLinks.h"
#include "FilesCheck.h"
#include "LauncherFacts.h"
#include "PageCrawl.h"
#include "SettingsCheck.h"
#include "util/FileUtils.h"

namespace welcome::check {

TCheckReport CheckDisc(const std::string& discFolder, const TCheckOptions& options) {
  namespace fs = std::filesystem;
  fs::path root = fs::absolute(discFolder).lexically_normal();
  if (!root.has_filename()) root = root.parent_path();
  // The launcher's own folder always ends with a separator.
  const std::string folder = root.string() + kPathSeparator;

  TCheckReport report;
  report.Disc = folder;
  const TLauncherFacts facts = LearnLauncherFacts(folder);
  CheckSettings(folder, facts, report);

  TNeedCounts needs{};
  const fs::path startPage = FindFileIgnoringCase(root, facts.StartPage);
  if (!startPage.empty()) {
    TLauncherFacts crawlFacts = facts;
    crawlFacts.StartPage = startPage.string();
    needs = CrawlPages(root, folder, crawlFacts, report, options);
  }
  CheckFiles(folder, facts, needs, report);
  return report;
}

}  // namespace welcome::check
