#include "WindowsEngineCheck.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "CssFeatureScan.h"
#include "DiscFileRead.h"
#include "DiscLinks.h"
#include "DiscLookup.h"
#include "DocumentModeCheck.h"
#include "ScriptFeatureScan.h"
#include "TextMatch.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

// Lines named in the first finding of a repeated use; each has a finding of its own as well.
constexpr size_t kLinesShown = 5;

// The uses of each feature in one file, reported in full once with every line they are on, and once more
// on each further line.
class TFileFindings {
 public:
  void Add(const std::vector<TEngineHit>& hits, int firstLine) {
    for (const auto& hit : hits) {
      // The first hit with this feature and reason creates the entry; later ones find it and only
      // add their line.
      const auto entry = FUses.try_emplace({hit.Shown, hit.Reason}, hit).first;
      entry->second.Lines.push_back(firstLine + hit.Line - 1);
    }
  }

  void Report(const std::string& file, TCheckReport& report) const {
    // A use whose failure stops a script or hides content is an error; one that changes looks a warning.
    std::vector<std::tuple<int, std::string, bool>> messages;
    for (const auto& [key, use] : FUses) {
      std::string message = InQuotes(use.Hit.Shown) +
                            (use.Hit.Harmful ? ": " : " is beyond the Windows launcher's IE11 engine: ");
      message.append(use.Hit.Reason).append("; fix: ").append(use.Hit.Fix);
      // Every further line gets a finding of its own, so that an editor reading the gcc format visits each.
      std::vector<int> lines = use.Lines;
      std::sort(lines.begin(), lines.end());
      lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
      if (lines.size() > 1) {
        message += " (also line";
        message += lines.size() > 2 ? "s " : " ";
        for (size_t i = 1; i < lines.size() && i <= kLinesShown; ++i)
          message += (i > 1 ? ", " : "") + std::to_string(lines[i]);
        if (lines.size() > kLinesShown + 1) message += ", ...";
        message += ")";
      }
      for (size_t i = 1; i < lines.size(); ++i)
        messages.emplace_back(lines[i],
                              InQuotes(use.Hit.Shown) + " again, as on line " + std::to_string(lines[0]),
                              use.Hit.Breaks);
      messages.emplace_back(lines.front(), std::move(message), use.Hit.Breaks);
    }
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (auto& [line, message, breaks] : messages)
      report.Findings.push_back({.Severity = breaks ? TSeverity::Error : TSeverity::Warning,
                                 .Area = TArea::Pages,
                                 .File = file,
                                 .Line = line,
                                 .Message = std::move(message)});
  }

 private:
  struct TUse {
    explicit TUse(TEngineHit hit) : Hit(std::move(hit)) {}
    TEngineHit Hit;
    std::vector<int> Lines{};
  };
  // The second half of the key is a view, so the reason texts must outlive this map.
  std::map<std::pair<std::string, std::string_view>, TUse> FUses;
};

}  // namespace

void TWindowsEngineCheck::CheckPage(const THtmlPage& page, const std::string& pageName,
                                    const fs::path& base) {
  for (auto finding : CheckDocumentMode(page)) {
    finding.File = pageName;
    FReport.Findings.push_back(std::move(finding));
  }

  TFileFindings findings;
  for (const auto& style : page.Styles) {
    // An entry with an address stands for a linked sheet, which is reported under its own file
    // name.
    if (!style.Href.empty()) {
      CheckLinkedSheet(style.Href, base);
      continue;
    }
    // A style attribute holds bare declarations without selectors and has to be parsed that way.
    const bool attribute = style.Source == "style attribute";
    const TCssScan scan = ScanCss(style.Code, attribute ? TCssText::Declarations : TCssText::Sheet);
    findings.Add(scan.Hits, style.Line);
    for (const auto& import : scan.Imports) CheckLinkedSheet(import.Address, base);
  }

  // A fallback may come from any script of the page, a linked one too.
  TScriptFallbacks fallbacks;
  // First pass: collects fallbacks from inline and linked scripts alike, since a script may rely
  // on one that appears later in the page.
  for (const auto& script : page.Scripts) FindScriptFallbacks(script.Code, fallbacks);
  for (const auto& reference : page.References)
    if (reference.Source == "script src") {
      const auto& linked = LinkedFallbacks(reference.Value, base);
      fallbacks.insert(linked.begin(), linked.end());
    }
  // Second pass: scans with the full set, so a feature that has a fallback can be judged with that
  // in view.
  for (const auto& script : page.Scripts)
    findings.Add(ScanScriptFeatures(script.Code, fallbacks), script.Line);
  for (const auto& reference : page.References)
    if (reference.Source == "script src") CheckLinkedScript(reference.Value, base, fallbacks);
  findings.Report(pageName, FReport);
}

namespace {

// The Windows engine reads a linked file in any letter case; a folder of that name is no file.
fs::path FileAsWindowsFindsIt(const fs::path& discRoot, const fs::path& path) {
  const TDiscLookup lookup = LookUpOnDisc(discRoot, path);
  const bool found = FindsOn(ProfileOf(TDiscSystem::Windows), lookup.State);
  return found && !lookup.Folder ? lookup.Found : fs::path();
}

}  // namespace

// Many pages share one script library: it is read for its fallbacks once.
const std::set<std::string>& TWindowsEngineCheck::LinkedFallbacks(const std::string& address,
                                                                  const fs::path& base) {
  const TLinkTarget target = ResolveDiscLink(FRoot, base, address);
  const fs::path path =
      target.Kind == TLinkTarget::TKind::DiscFile ? FileAsWindowsFindsIt(FRoot, target.Path) : fs::path();
  auto [entry, added] = FScriptFallbacks.try_emplace(path.lexically_normal().string());
  if (!added || path.empty()) return entry->second;
  if (const auto script = ReadDiscFile(path.string(), kScriptSizeBound, "a script"))
    FindScriptFallbacks(*script, entry->second);
  return entry->second;
}

// The file a page links, when it lies on the disc and has not been checked yet; empty otherwise. A
// missing file is reported where the links are followed.
fs::path TWindowsEngineCheck::FirstVisit(const std::string& address, const fs::path& base) {
  const TLinkTarget target = ResolveDiscLink(FRoot, base, address);
  if (target.Kind != TLinkTarget::TKind::DiscFile) return {};
  fs::path found = FileAsWindowsFindsIt(FRoot, target.Path);
  // The path is normalised so that "a/../b.css" and "b.css" count as one file. Marking it before
  // it is read also ends the recursion when sheets import each other in a circle.
  if (found.empty() || !FReadFiles.insert(found.lexically_normal().string()).second) return {};
  return found;
}

void TWindowsEngineCheck::CheckLinkedSheet(const std::string& address, const fs::path& base) {
  const fs::path path = FirstVisit(address, base);
  if (path.empty()) return;
  const auto css = ReadDiscFile(path.string(), kStyleSheetSizeBound, "a style sheet");
  if (!css) return;
  const TCssScan scan = ScanCss(*css, TCssText::Sheet);
  TFileFindings findings;
  findings.Add(scan.Hits, 1);
  findings.Report(DiscRelative(FRoot, path), FReport);
  for (const auto& import : scan.Imports) CheckLinkedSheet(import.Address, path.parent_path());
}

void TWindowsEngineCheck::CheckLinkedScript(const std::string& address, const fs::path& base,
                                            const std::set<std::string>& pageFallbacks) {
  const fs::path path = FirstVisit(address, base);
  if (path.empty()) return;
  const auto code = ReadDiscFile(path.string(), kScriptSizeBound, "a script");
  if (!code) {
    FReport.Findings.push_back({.Severity = TSeverity::Error,
                                .Area = TArea::Pages,
                                .File = DiscRelative(FRoot, path),
                                .Message = "could not check the script for the Windows launcher's engine (" +
                                           code.Failure().Reason() + ")",
                                .Unchecked = true});
    return;
  }
  TFileFindings findings;
  findings.Add(ScanScriptFeatures(*code, pageFallbacks), 1);
  findings.Report(DiscRelative(FRoot, path), FReport);
}

}  // namespace welcome::check
