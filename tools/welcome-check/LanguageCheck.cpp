#include "LanguageCheck.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "DiscLinks.h"
#include "LauncherFacts.h"
#include "TextMatch.h"
#include "dialog/DiscLayout.h"
#include "dialog/LanguageTags.h"
#include "dialog/LineList.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

// The tag of a file named "index.<tag>.html" in any letter case, as the launcher finds it.
std::optional<std::string> PageTagOf(std::string_view name) {
  const size_t around = kLanguagePageStem.size() + kLanguagePageEnd.size();
  if (name.size() <= around || !StartsWithIgnoringCase(name, kLanguagePageStem) ||
      !EndsWithIgnoringCase(name, kLanguagePageEnd))
    return std::nullopt;
  return std::string(name.substr(kLanguagePageStem.size(), name.size() - around));
}

// The tag the author probably meant, written as one: "de_AT" for "de-AT".
std::string MeantTag(const std::string& written) {
  std::string meant = LanguageTagOf(written);
  return meant == written ? std::string() : meant;
}

struct TLanguagePage {
  std::string Tag;
  fs::path Path;
  std::string File;  // disc-relative
};

struct TLanguageTitle {
  std::string Tag;
  std::string Value;
  int Line = 0;
};

class TLanguageChecker {
 public:
  TLanguageChecker(std::string discFolder, const TLauncherFacts& everyone, TCheckReport& report)
      : FFolder(std::move(discFolder)),
        FRoot(fs::path(FFolder).parent_path()),
        FReport(report),
        FEveryone(everyone) {}

  std::vector<fs::path> Run() {
    FindPages();
    FindTitles();
    if (FPages.empty() && FTitles.empty()) return {};
    std::vector<fs::path> startPages;
    for (const auto& page : FPages) {
      if (!IsLanguageTag(page.Tag)) {
        const std::string meant = MeantTag(page.Tag);
        Add(TArea::Files, page.File, 0,
            "no user starts with " + page.File + ": " + InQuotes(page.Tag) +
                " cannot be read as a language tag" +
                (meant.empty() ? "" : "; name it " + LanguagePageName(meant)));
        continue;
      }
      startPages.push_back(page.Path);
      Learn(page.Tag);
      // Title lines in a settings file the launcher cannot read are there all the same.
      if (!HasOwnTitle(page.Tag) && !FReport.SettingsUnread)
        Add(TArea::Files, page.File, 0,
            "users of " + InQuotes(page.Tag) + " start with " + page.File + " under the caption " +
                InQuotes(FEveryone.Caption) + " that every user gets; add " + LanguageTitleKey(page.Tag) +
                "=... to " + FSettingsFile);
    }
    ReportSameNames();
    for (const auto& title : FTitles) CheckTitle(title);
    return startPages;
  }

 private:
  void Add(TArea area, std::string file, int line, std::string message) {
    FReport.Findings.push_back({.Severity = TSeverity::Warning,
                                .Area = area,
                                .File = std::move(file),
                                .Line = line,
                                .Message = std::move(message)});
  }

  void FindPages() {
    const fs::path folder = DiscPath(FFolder, kStartPageFolder);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      if (auto tag = PageTagOf(name); tag && FileExists(entry->path().string()))
        FPages.push_back({std::move(*tag), entry->path(), DiscRelative(FRoot, entry->path())});
    }
    std::sort(FPages.begin(), FPages.end(),
              [](const TLanguagePage& a, const TLanguagePage& b) { return a.File < b.File; });
  }

  void FindTitles() {
    FSettingsFile = DiscPath("", kSettingsPath);
    if (!FEveryone.Settings || !FEveryone.Settings->Read) return;
    FSettings.SetTextWithin(FEveryone.Settings->Read->Text, kMostSettingsBytes);
    const auto& lines = FSettings.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find('=') == std::string_view::npos) continue;
      const auto key = TLineList::KeyOf(lines[i]);
      if (StartsWithIgnoringCase(key, kLanguageTitleStem))
        FTitles.push_back({std::string(key.substr(kLanguageTitleStem.size())),
                           std::string(TLineList::ValueOf(lines[i])), static_cast<int>(i) + 1});
    }
  }

  // What a user of this language alone gets, listed once for each tag.
  const TLanguageFact& Learn(const std::string& tag) {
    for (const auto& known : FReport.Languages)
      if (SameLanguageTag(known.Tag, tag)) return known;
    const TLauncherFacts facts = LearnLauncherFacts(FFolder, {tag}, FEveryone.Settings);
    return FReport.Languages.emplace_back(TLanguageFact{
        .Tag = tag, .StartPage = DiscRelative(FRoot, facts.StartPage), .Caption = facts.Caption});
  }

  // Whether a Title line for the tag or one of its shorter forms gives a caption.
  bool HasOwnTitle(const std::string& tag) const {
    const auto forms = LanguageTagsToTry({tag});
    return std::any_of(forms.begin(), forms.end(), [this](const std::string& form) {
      return !FSettings.Value(LanguageTitleKey(form)).empty();
    });
  }

  void CheckTitle(const TLanguageTitle& title) {
    const std::string key = LanguageTitleKey(title.Tag);
    if (!IsLanguageTag(title.Tag)) {
      const std::string meant = MeantTag(title.Tag);
      Add(TArea::Settings, FSettingsFile, title.Line,
          InQuotes(title.Tag) + " in " + key +
              " cannot be read as a language tag, so no user gets this caption" +
              (meant.empty() ? "" : "; write " + LanguageTitleKey(meant) + "=..."));
      return;
    }
    if (const int first = FSettings.IndexOfName(key) + 1; first != title.Line) {
      Add(TArea::Settings, FSettingsFile, title.Line,
          "a second " + key + " line is ignored: only the first one, line " + std::to_string(first) +
              ", counts");
      return;
    }
    const TLanguageFact& fact = Learn(title.Tag);
    if (title.Value.empty())
      Add(TArea::Settings, FSettingsFile, title.Line,
          key + " has an empty value, so users of " + InQuotes(title.Tag) + " get the caption " +
              InQuotes(fact.Caption));
    else if (fact.StartPage == DiscRelative(FRoot, FEveryone.StartPage))
      Add(TArea::Settings, FSettingsFile, title.Line,
          key + " gives users of " + InQuotes(title.Tag) + " a caption of their own, but there is no " +
              DiscPath("", kStartPageFolder) + LanguagePageName(title.Tag) +
              ": they get the plain start page");
  }

  // A Linux folder can hold names that differ only in letter case; a Windows disc cannot.
  void ReportSameNames() {
    for (size_t i = 0; i < FPages.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (EqualIgnoringCase(FPages[j].File, FPages[i].File)) {
          Add(TArea::Files, FPages[i].File, 0,
              FPages[j].File + " and " + FPages[i].File +
                  " differ only in letter case: Windows cannot hold both on one disc, and which one the "
                  "Linux "
                  "launcher shows depends on how the system writes the tag; keep one");
          break;
        }
  }

  std::string FFolder;
  fs::path FRoot;
  TCheckReport& FReport;
  std::string FSettingsFile;
  TLineList FSettings;
  std::vector<TLanguagePage> FPages;
  std::vector<TLanguageTitle> FTitles;
  TLauncherFacts FEveryone;
};

}  // namespace

std::vector<fs::path> CheckLanguages(const std::string& discFolder, const TLauncherFacts& facts,
                                     TCheckReport& report) {
  return TLanguageChecker(discFolder, facts, report).Run();
}

}  // namespace welcome::check
