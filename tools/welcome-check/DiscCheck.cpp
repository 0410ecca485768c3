#include "DiscCheck.h"

#include <filesystem>

#include "DiscLookup.h"
#include "FilesCheck.h"
#include "IconCheck.h"
#include "LanguageCheck.h"
#include "LauncherFacts.h"
#include "PageCrawl.h"
#include "SettingsCheck.h"
#include "UsbCopyCheck.h"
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
  report.Target = options.Target;
  const TLauncherFacts facts = LearnLauncherFacts(folder);
  CheckSettings(folder, facts, report, options);
  // Every language page is a start page for the users of its language.
  const std::vector<fs::path> languagePages = CheckLanguages(folder, facts, report);

  TNeedCounts needs{};
  // Windows shows the start page in other letter case too, so its links are checked all the same.
  const TDiscLookup startPage = LookUpOnDisc(root, facts.StartPage);
  const bool plainPage =
      (startPage.State == TDiscLookup::TState::Found || startPage.State == TDiscLookup::TState::OtherCase) &&
      !startPage.Folder;
  if (plainPage || !languagePages.empty()) {
    TLauncherFacts crawlFacts = facts;
    if (plainPage) crawlFacts.StartPage = startPage.Found.string();
    needs = CrawlPages(root, folder, crawlFacts, options, report, plainPage, languagePages);
  }
  CheckFiles(root, facts, needs, options, report);
  CheckWindowIcon(folder, report);
  CheckUsbCopy(folder, report);
  return report;
}

}  // namespace welcome::check
