/*
 * Checks the disc's settings file and records where the launcher's values come from and which
 * lines do not take effect. CheckSettings locates and reads the file and splits its text into
 * lines; ReportNul then judges a text that was cut at a NUL, ExplainKeys goes through kKeys and
 * adds facts, and ReportNearMisses looks at lines whose key is not read. TSettingsChecker carries
 * the file name and the report through these steps. whyDefault, set along the way, becomes the
 * reason shown for a key that has no line.
 */
#include "SettingsCheck.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "DiscLinks.h"
#include "DiscLookup.h"
#include "SettingsRead.h"
#include "TextMatch.h"
#include "dialog/DiscLayout.h"
#include "dialog/DiscProfiles.h"
#include "dialog/LineList.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

// In front of the first line these three bytes become part of its key, which then matches no known
// name.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An empty SharedKey is what marks a key as common to the systems. RoleOf and ExplainKeys branch
// on it, and System means nothing in that case.
struct TKey {
  std::string_view Name;
  std::string_view Role;
  std::string_view SharedKey{};  // the key that the system's launcher falls back to without its own
  TDiscSystem System{};          // whose own key it is, where SharedKey is set
};
// The order is tied to ExplainKeys, which finds the values by the same positions: caption, main
// installer, extra installer.
constexpr std::array<TKey, 3> kSharedKeys = {{
    {kTitleKey, "caption"},
    {kAppKey, "main installer"},
    {kExtraKey, "extra installer"},
}};

constexpr std::string_view SharedRole(std::string_view sharedKey) {
  for (const TKey& key : kSharedKeys)
    if (key.Name == sharedKey) return key.Role;
  // A shared key that is not in the table above gives an empty role.
  return {};
}

// The size of the key array has to be known at compile time, so the own keys are counted before
// KeysRead copies them. Two profiles with two own keys each would give 3 + 4 = 7 entries.
constexpr std::size_t OwnKeyCount() {
  std::size_t count = 0;
  for (const TDiscProfile& profile : kDiscProfiles) count += profile.OwnInstallerKeys.size();
  return count;
}

// The keys every launcher reads, then each system's own, in the order of the profiles.
constexpr std::array<TKey, kSharedKeys.size() + OwnKeyCount()> KeysRead() {
  std::array<TKey, kSharedKeys.size() + OwnKeyCount()> keys{};
  // copy returns the place behind the shared keys, where the own ones go on. The loops run over
  // the same lists that OwnKeyCount adds up, so the array is filled exactly.
  auto next = std::copy(kSharedKeys.begin(), kSharedKeys.end(), keys.begin());
  for (const TDiscProfile& profile : kDiscProfiles)
    for (const TOwnInstallerKey& own : profile.OwnInstallerKeys)
      *next++ = {
          .Name = own.Own, .Role = SharedRole(own.Shared), .SharedKey = own.Shared, .System = profile.System};
  return keys;
}
constexpr auto kKeys = KeysRead();

// The role as the report names it: "main installer", "Linux main installer".
std::string RoleOf(const TKey& key) {
  return key.SharedKey.empty() ? std::string(key.Role) : RoleOn(key.System, key.Role);
}

// Adds findings and facts about one settings file to the report. It holds a reference to the
// report, which has to outlive it, and remembers no lines: the methods get them with each call.
class TSettingsChecker {
 public:
  TSettingsChecker(std::string file, TCheckReport& report) : FFile(std::move(file)), FReport(report) {}

  // Lines count from 1; callers pass 0 for a finding about the file as a whole.
  void Add(TSeverity severity, int line, std::string message) {
    FReport.Findings.push_back({.Severity = severity,
                                .Area = TArea::Settings,
                                .File = FFile,
                                .Line = line,
                                .Message = std::move(message)});
  }

  // Where a key's value came from, or why the default stays.
  void Explain(const TLineList& lines, const TKey& key, const std::string& used,
               const std::string& whyDefault) {
    // The value comes from the launcher's facts and not from the line, so the two can differ, as
    // they do when the line's value is empty.
    TSettingFact fact{.Key = std::string(key.Name), .Role = RoleOf(key), .Value = used};
    // The index counts from 0 and is negative when no line has the key; the report counts lines
    // from 1, hence index + 1 below.
    const int index = lines.IndexOfName(key.Name);
    if (index < 0) {
      // A reason passed in concerns the file as a whole and goes first. Without one, the file
      // simply lacks this key.
      fact.Why = whyDefault.empty() ? "no " + std::string(key.Name) + " line" : whyDefault;
    } else {
      const auto line = lines.Lines()[static_cast<size_t>(index)];
      fact.Line = index + 1;
      fact.LineText = std::string(line);
      // An empty value does not count as set: a shared key keeps the default, and a system's own
      // key gives way to the shared key it stands in for.
      if (TLineList::ValueOf(line).empty()) {
        fact.Why = "line " + std::to_string(index + 1) + " has an empty value";
        Add(TSeverity::Warning, index + 1,
            std::string(key.Name) + " has an empty value, so the " + RoleOf(key) +
                (key.SharedKey.empty()
                     ? " stays \"" + used + "\""
                     : " is the one " + std::string(key.SharedKey) + " names, \"" + used + "\""));
      }
    }
    FReport.Settings.push_back(std::move(fact));
    // The caption names no file, so the path check leaves it out.
    if (index >= 0 && key.Name != kTitleKey) ReportPathInName(key, used, index + 1);
    if (index >= 0) ReportLaterLines(lines, key, index);
    if (index >= 0) ReportBlanksInValue(lines, key, index);
  }

  // Lines whose key is not one the launcher reads, but plainly was meant to be.
  void ReportNearMisses(const TLineList& lines) {
    const auto& all = lines.Lines();
    for (size_t i = 0; i < all.size(); ++i) {
      const auto line = all[i];
      const int number = static_cast<int>(i) + 1;
      if (line.find('=') == std::string_view::npos) {
        ReportLineWithoutEquals(line, number);
        continue;
      }
      const auto key = TLineList::KeyOf(line);
      // Lines with a known key end here. A match further down therefore means that the key differs
      // from a known one just by what was stripped from it.
      if (IsKnown(key) || IsLanguageTitle(key)) continue;
      // The mark belongs at the very start of a file, so the first line alone is tested. If the
      // rest is no known key either, the line goes on to the tests below with the mark still in
      // place.
      if (i == 0 && key.starts_with(kByteOrderMark)) {
        if (const auto* meant = Known(TrimBlanks(key.substr(kByteOrderMark.size())))) {
          Add(TSeverity::Warning, number,
              "the " + std::string(meant->Name) +
                  " key is hidden behind a byte-order mark (the file was saved as UTF-8 with BOM), so "
                  "this line does not count; save the file without the mark");
          continue;
        }
      }
      if (const auto* meant = Known(TrimBlanks(key))) {
        Add(TSeverity::Warning, number,
            "blanks around the key " + InQuotes(key) + " make this line not count; write " +
                std::string(meant->Name) + "=...");
        continue;
      }
      // The loop does not stop at a match: a key that resembles several known names gets a warning
      // for each.
      for (const auto& known : kKeys)
        if (LooksLike(TrimBlanks(key), known.Name))
          Add(TSeverity::Warning, number,
              "the key " + InQuotes(key) + " is not read by the launcher; did you mean " +
                  std::string(known.Name) + "?");
    }
  }

 private:
  // Gives a pointer into kKeys, valid for the whole run of the program, or null. SameKey decides
  // here as it does in ReportLaterLines, so both agree on which spellings are one key.
  static const TKey* Known(std::string_view key) {
    for (const auto& known : kKeys)
      if (TLineList::SameKey(key, known.Name)) return &known;
    return nullptr;
  }
  static bool IsKnown(std::string_view key) { return Known(key) != nullptr; }
  // "Title.<tag>" lines have a check of their own, with the disc's language pages.
  static bool IsLanguageTitle(std::string_view key) {
    return StartsWithIgnoringCase(key, kLanguageTitleStem);
  }

  // The name is appended to "Install\" as it is: ".." or a path of its own starts a file that lies
  // elsewhere, on the disc or off it.
  void ReportPathInName(const TKey& key, const std::string& name, int line) {
    // Works on a copy with one kind of slash, so that both kinds separate folders; the messages
    // quote the name as written.
    std::string slashed = name;
    for (auto& c : slashed)
      if (c == '\\') c = '/';
    // Either a leading slash or a drive: "C:\x.exe" has its colon at index 1.
    const bool absolute = slashed.starts_with('/') || (slashed.size() >= 2 && slashed[1] == ':');
    bool climbs = false;
    // Splits the name at the slashes. "..\a\x.exe" has the parts "..", "a" and "x.exe", so it
    // climbs; "a..b" does not, because a whole part has to be "..". When no slash is left, min
    // turns npos into the end of the name, and the step beyond it ends the loop.
    for (size_t at = 0; at <= slashed.size();) {
      const size_t end = std::min(slashed.find('/', at), slashed.size());
      climbs = climbs || slashed.substr(at, end - at) == "..";
      at = end + 1;
    }
    // The cases exclude each other, so a name gets at most one warning. The milder one about ".."
    // is left for names that IsInstallerInsideDisc accepts.
    if (absolute)
      Add(TSeverity::Warning, line,
          "the " + RoleOf(key) + " " + InQuotes(name) +
              " is an absolute path: the launcher puts Install\\ in front of it, and it names no file of the "
              "disc");
    else if (!IsInstallerInsideDisc(name))
      Add(TSeverity::Warning, line,
          "the " + RoleOf(key) + " " + InQuotes(name) +
              " climbs out of Install\\ and out of the disc's folder with \"..\": the launcher starts "
              "nothing there; "
              "name a file "
              "inside Install\\");
    else if (climbs)
      Add(TSeverity::Warning, line,
          "the " + RoleOf(key) + " " + InQuotes(name) +
              " climbs out of Install\\ with \"..\": name a file inside Install\\");
  }

  // "Title: My product" or "Title My product": meant as a setting, but without "=" it is no key at all.
  void ReportLineWithoutEquals(std::string_view line, int number) {
    const auto trimmed = TrimBlanks(line);
    // In "Title: My product" the word ends at offset 5, at the colon, and "Title" is looked up. A
    // line of a single word has no such end and is passed over.
    const auto wordEnd = trimmed.find_first_of(" \t:");
    if (wordEnd == std::string_view::npos) return;
    if (const auto* meant = Known(trimmed.substr(0, wordEnd)))
      Add(TSeverity::Warning, number,
          "this line has no \"=\", so it does not set the " + RoleOf(*meant) + "; write " +
              std::string(meant->Name) + "=...");
  }

  void ReportLaterLines(const TLineList& lines, const TKey& key, int first) {
    const auto& all = lines.Lines();
    for (size_t i = static_cast<size_t>(first) + 1; i < all.size(); ++i) {
      const auto line = all[i];
      if (line.find('=') == std::string_view::npos || !TLineList::SameKey(TLineList::KeyOf(line), key.Name))
        continue;
      Add(TSeverity::Warning, static_cast<int>(i) + 1,
          "a second " + std::string(key.Name) + " line is ignored: only the first one, line " +
              std::to_string(first + 1) + ", counts");
    }
  }

  void ReportBlanksInValue(const TLineList& lines, const TKey& key, int index) {
    const auto value = TLineList::ValueOf(lines.Lines()[static_cast<size_t>(index)]);
    // An empty value already has its warning from Explain. Trimming can only shorten, so equal
    // lengths mean that there are no blanks at the ends.
    if (value.empty() || TrimBlanks(value).size() == value.size()) return;
    // A caption with a stray blank still reads well; an installer name with one names another file.
    const auto severity = key.Name == kTitleKey ? TSeverity::Info : TSeverity::Warning;
    Add(severity, index + 1,
        "the value " + InQuotes(value) + " has blanks at its ends; they are part of the " + RoleOf(key));
  }

  std::string FFile;
  TCheckReport& FReport;
};

// Why the launcher keeps its defaults when its settings file is not where it looks.
std::string ReportMissingSettings(const std::string& discFolder, const std::string& path,
                                  const TCheckOptions& options, TSettingsChecker& checker,
                                  TCheckReport& report) {
  // The parent of the disc folder is the base of the lookup, and also of the path that the message
  // below shows.
  const std::filesystem::path root = std::filesystem::path(discFolder).parent_path();
  const TDiscLookup lookup = LookUpOnDisc(root, path);
  if (lookup.State == TDiscLookup::TState::Unreadable) {
    // Pushed directly, because Add has no way to set Unchecked.
    report.Findings.push_back(
        {.Severity = TSeverity::Error,
         .Area = TArea::Settings,
         .File = report.SettingsFile,
         .Message = "could not look for the settings file: " + WhyUnreadable(root, lookup),
         .Unchecked = true});
    return "the settings file could not be looked for";
  }
  // A folder found under another letter case is no settings file, so it falls through to the note
  // at the end.
  if (lookup.State == TDiscLookup::TState::OtherCase && !lookup.Folder) {
    // The warning depends on the target, the returned reason does not: a key's fact names the
    // launcher that misses the file in either case.
    if (MissesOtherCase(options.Target))
      checker.Add(TSeverity::Warning, 0,
                  "the settings file is found only as " + DiscRelative(root, lookup.Found) +
                      ", which differs in letter case: " + AnyCaseNames() + " reads it, the " +
                      ExactNameNames(options.Target) + " launcher keeps its defaults");
    return "the " + ExactNameNames(TCheckTarget::Both) + " launcher does not find the settings file";
  }
  checker.Add(TSeverity::Info, 0, "there is no settings file: the launcher keeps its defaults");
  return "no settings file";
}

// A NUL byte ends the text the launcher reads; one at the very start, or after a 16-bit byte-order
// mark, makes it 16-bit text, of which the launcher reads no line. Whether it is.
bool ReportNul(std::string_view text, bool endedAtNul, const TLineList& lines, TSettingsChecker& checker,
               TCheckReport& report) {
  if (!endedAtNul) return false;
  // The text stops in front of the NUL, so its length is the offset of that byte.
  const size_t nul = text.size();
  // "T" in 16-bit text is the bytes 54 00 or 00 54, so the text before the NUL is one byte long or
  // empty. Behind a mark, as in FF FE 54 00, it is three bytes long, and the mark gives it away.
  const bool sixteenBit = nul <= 1 || text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
  if (!sixteenBit) {
    // The number of lines kept is also the number of the last one, where the warning is placed.
    checker.Add(
        TSeverity::Warning, static_cast<int>(lines.Lines().size()),
        "a NUL byte at offset " + std::to_string(nul) + " ends the text: everything after it is ignored");
    return false;
  }
  report.SettingsUnread = true;
  checker.Add(TSeverity::Error, 0,
              "the file is stored as 16-bit text (UTF-16, Notepad's \"Unicode\"): the launcher reads none "
              "of its lines and keeps its defaults; fix: open it in Notepad, choose Save as, and set "
              "Encoding to \"ANSI\" or \"UTF-8\"");
  return true;
}

void ExplainKeys(const TLineList& lines, const TLauncherFacts& facts, const std::string& whyDefault,
                 const TCheckOptions& options, TSettingsChecker& checker) {
  // Indexed with the position in kKeys, which works because KeysRead puts the shared keys first. A
  // new shared key needs its value here as well, or its entry is a null pointer that the loop
  // dereferences.
  const std::array<const std::string*, kSharedKeys.size()> shared = {&facts.Caption, &facts.InstallAppName,
                                                                     &facts.InstallExtraName};
  for (size_t i = 0; i < kKeys.size(); ++i) {
    const TKey& key = kKeys[i];
    if (key.SharedKey.empty()) {
      checker.Explain(lines, key, *shared[i], whyDefault);
      continue;
    }
    // A launcher's own keys are told only on a disc that has them.
    if (Targets(options, key.System) && lines.IndexOfName(key.Name) >= 0)
      checker.Explain(lines, key, facts.InstallerName(key.SharedKey, key.System), whyDefault);
  }
}

}  // namespace

void CheckSettings(const std::string& discFolder, const TLauncherFacts& facts, TCheckReport& report,
                   const TCheckOptions& options) {
  // Without a folder this is the name that the report shows; path is the one looked for on disk.
  const std::string file = DiscPath("", kSettingsPath);
  const std::string path = DiscPath(discFolder, kSettingsPath);
  report.SettingsFile = file;
  report.SettingsPresent = FileExists(path);
  // Settings already held by the facts are used again instead of being read anew. This pointer has
  // to stay in scope to the end, because text is a view into what it owns.
  const std::shared_ptr<const TSettingsRead> settings =
      facts.Settings ? facts.Settings : ReadSettingsOnce(discFolder);
  TSettingsChecker checker(file, report);

  std::string whyDefault;
  std::string_view text;
  bool endedAtNul = false;
  // A branch that gets no text leaves it empty and sets whyDefault, so the steps after it run the
  // same way with or without a file.
  if (!report.SettingsPresent) {
    whyDefault = ReportMissingSettings(discFolder, path, options, checker, report);
  } else if (settings->Read) {
    // Nothing after the NUL counts; where it stands tells how the file was saved.
    text = settings->Read->Text;
    endedAtNul = settings->Read->EndedAtNul;
  } else {
    whyDefault = "the settings file cannot be read";
    report.Findings.push_back({.Severity = TSeverity::Error,
                               .Area = TArea::Settings,
                               .File = file,
                               .Message = "the settings file cannot be read (" +
                                          settings->Read.Failure().Reason() +
                                          "): the launcher keeps its defaults",
                               .Unchecked = true});
  }

  // The lines the launcher reads: a line that its bound cuts counts for nothing.
  TLineList lines;
  lines.SetTextWithin(std::string(text), kMostSettingsBytes);
  // Comes after the lines are set, because it needs their number, and before ExplainKeys, which
  // shows the reason. When no text was read, endedAtNul is false and the reason from above stays.
  if (ReportNul(text, endedAtNul, lines, checker, report)) whyDefault = "the settings file is 16-bit text";
  ExplainKeys(lines, facts, whyDefault, options, checker);
  checker.ReportNearMisses(lines);
}

}  // namespace welcome::check
