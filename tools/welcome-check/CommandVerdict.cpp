#include "CommandVerdict.h"

#include <utility>

#include "DiscLookup.h"
#include "NearMiss.h"
#include "TextMatch.h"
#include "WebLinkRules.h"
#include "dialog/DiscLayout.h"
#include "dialog/DiscProfiles.h"
#include "dialog/PageCommandUrl.h"
#include "dialog/dvdunit1.h"
#include "platform/posix/ShellWords.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

std::string ReplaceIgnoringCase(std::string_view text, std::string_view needle,
                                std::string_view replacement) {
  const std::string lowerText = LowerAscii(text);
  const std::string lowerNeedle = LowerAscii(needle);
  std::string result;
  size_t from = 0;
  for (auto at = lowerText.find(lowerNeedle); at != std::string::npos;
       at = lowerText.find(lowerNeedle, from)) {
    result.append(text.substr(from, at - from)).append(replacement);
    from = at + needle.size();
  }
  result.append(text.substr(from));
  return result;
}

std::string Replaced(std::string_view text, char from, char to) {
  std::string result(text);
  for (auto& c : result)
    if (c == from) c = to;
  return result;
}

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (const char c : text)
    if (c != ' ' && c != '\t') result += c;
  return result;
}

bool Recognised(std::string_view url) { return MatchPageCommand(url).Command != TPageCommand::None; }

// Why an address that names a page-command function is not recognised, or empty when it names none.
std::string WhyNotRecognised(std::string_view url) {
  const std::string_view meant = MeantPrefixOf(url);
  if (meant.empty()) return {};
  const std::string form = std::string(meant) + "...')";

  if (url.find(kWebLinkPrefix) != std::string_view::npos && url.find(kCommandEnd) == std::string_view::npos)
    return "the web link has no closing \"')\", so it is not recognised";
  if (url.find(kScriptWord) == std::string_view::npos &&
      Recognised(ReplaceIgnoringCase(url, kScriptWord, kScriptWord)))
    return "\"javascript:\" written with capitals is never recognised; write it in lower case";
  std::string fixedCase(url);
  for (const auto prefix : kCommandPrefixes) fixedCase = ReplaceIgnoringCase(fixedCase, prefix, prefix);
  if (Recognised(fixedCase)) return "the letter case of the function name differs from " + form;
  if (Recognised(Replaced(url, '"', '\''))) return "the argument must be in single quotation marks: " + form;
  if (Recognised(WithoutBlanks(url))) return "blanks break the command; write it as " + form;
  if (Recognised(PercentDecoded(url)))
    return "percent escapes are not decoded; write the characters themselves";
  return "it names " + std::string(FunctionNameOf(meant)) + " but is not written as " + form;
}

// How the launchers find a disc file: some by its exact name alone, some in any letter case (their rows
// say which). Answers how one of the latter finds it (Missing for a folder); adds the problem when a
// launcher the target names does not.
TDiscLookup::TState LookUp(const std::string& discFolder, const std::string& path, const std::string& what,
                           const TCheckOptions& options, TVerdict& verdict) {
  const std::filesystem::path root = std::filesystem::path(discFolder).parent_path();
  const TDiscLookup lookup = LookUpOnDisc(root, path);
  const std::string shown = path.substr(discFolder.size());
  switch (lookup.Folder ? TDiscLookup::TState::Missing : lookup.State) {
    case TDiscLookup::TState::Found:
      return TDiscLookup::TState::Found;
    case TDiscLookup::TState::OtherCase:
      if (MissesOtherCase(options.Target))
        verdict.Problems.push_back(
            {TSeverity::Warning,
             what + " " + shown + " is found only as " + lookup.Found.lexically_relative(root).string() +
                 ", which differs in letter case: " + WorksInAnyCaseOnly(options.Target)});
      return TDiscLookup::TState::OtherCase;
    case TDiscLookup::TState::Unreadable:
      verdict.Problems.push_back(
          {TSeverity::Error, "could not look for " + what + " " + shown + ": " + WhyUnreadable(root, lookup),
           true});
      return TDiscLookup::TState::Unreadable;
    case TDiscLookup::TState::Missing:
      break;
  }
  const std::string near = NearestFileName(root, path);
  verdict.Problems.push_back({TSeverity::Error, what + " " + shown + " is missing" +
                                                    (near.empty() ? "" : "; did you mean " + near + "?")});
  return TDiscLookup::TState::Missing;
}

// Whether a launcher that finds names in any letter case finds it.
bool FoundInAnyCase(TDiscLookup::TState state) {
  return state == TDiscLookup::TState::Found || state == TDiscLookup::TState::OtherCase;
}

void JudgeWebLink(const std::string& link, const TDialogAnswer& answer, TVerdict& verdict) {
  if (const TDesktopCall* open = answer.Request(TDesktopCall::TKind::ShellOpen)) {
    const bool mail = LowerAscii(open->Target).starts_with("mailto:");
    verdict.Outcome = "opens " + InQuotes(open->Target) +
                      (mail ? " in the default mail program" : " in the default web browser") +
                      " (a warning when offline)";
    if (std::string why = JudgeWebLinkTarget(link).Why; !why.empty())
      verdict.Problems.push_back({TSeverity::Info, std::move(why)});
    return;
  }
  if (link.empty()) {
    verdict.Outcome = "cancelled; the link is empty, so nothing happens";
    verdict.Problems.push_back({TSeverity::Error, "empty web link: nothing happens"});
    return;
  }
  verdict.Outcome = "cancelled; the launcher refuses to open it";
  verdict.Problems.push_back({TSeverity::Error, "the launcher will not open " + InQuotes(link) + ": " +
                                                    JudgeWebLinkTarget(link).Why});
}

// The player starts with the argument text as the page wrote it; Windows hands the text to the player
// as it is, the Linux launcher splits it into words first.
void JudgeLessonWords(const std::string& lesson, const std::string& arguments, TVerdict& verdict) {
  if (!SplitShellWords(arguments))
    verdict.Problems.push_back(
        {TSeverity::Warning,
         "the Linux launcher cannot split this lesson argument into words (an unbalanced "
         "quotation mark), so nothing starts there"});
  else if (lesson.find_first_of("\"'\\") != std::string::npos)
    verdict.Problems.push_back(
        {TSeverity::Info,
         "quotation marks and backslashes in a lesson argument are read by different rules "
         "by the Windows and the Linux launcher"});
}

// A player under a name close to the one the launcher looks for, as "; did you mean ...", or nothing.
std::string NearestLessonPlayer(const std::string& discFolder) {
  const std::filesystem::path root = std::filesystem::path(discFolder).parent_path();
  for (const auto& candidate : ProfileOf(TDiscSystem::Windows).LessonPlayerPlaces)
    if (const std::string near = NearestFileName(root, DiscPath(discFolder, candidate.Path)); !near.empty())
      return "; did you mean " + near + "? The player must be named " +
             std::filesystem::path(DiscPath("", candidate.Path)).filename().string();
  return {};
}

void JudgeLesson(const std::string& lesson, const TDialogAnswer& answer, const std::string& discFolder,
                 const TCheckOptions& options, bool hasEnd, TVerdict& verdict) {
  verdict.Need = &CommandRow(TPageCommand::Lesson);
  if (const TDesktopCall* run = answer.Request(TDesktopCall::TKind::RunProgram)) {
    verdict.Outcome =
        "starts the lesson player " + run->Target.substr(discFolder.size()) + " with " + InQuotes(lesson);
    JudgeLessonWords(lesson, run->Arguments, verdict);
    return;
  }
  if (const TDesktopCall* box = answer.Request(TDesktopCall::TKind::MessageBox)) {
    verdict.Outcome = "shows " + InQuotes(box->Target);
    // A launcher that finds names in any letter case finds the player in other letter case too.
    for (const TDiscProfile& profile : kDiscProfiles) {
      if (!profile.FindsNamesInAnyCase) continue;
      for (const auto& candidate : profile.LessonPlayerPlaces) {
        TVerdict lookup;
        if (FoundInAnyCase(LookUp(discFolder, DiscPath(discFolder, candidate.Path), "the lesson player",
                                  options, lookup))) {
          verdict.Outcome = "starts the lesson player " + DiscPath("", candidate.Path) + " on " +
                            std::string(profile.Name) + "; " + verdict.Outcome + " on " +
                            ExactNameNames(TCheckTarget::Both);
          verdict.Problems = std::move(lookup.Problems);
          return;
        }
        for (auto& problem : lookup.Problems)
          if (problem.Unchecked) verdict.Problems.push_back(std::move(problem));
      }
    }
    if (verdict.Problems.empty())
      verdict.Problems.push_back(
          {TSeverity::Error, "there is no lesson player on the disc" + NearestLessonPlayer(discFolder)});
    return;
  }
  verdict.Outcome = "cancelled; no lesson argument, so nothing happens";
  verdict.Problems.push_back(
      {TSeverity::Error, hasEnd ? "empty lesson argument: nothing happens"
                                : "no closing \"')\": the command is cancelled and nothing happens"});
}

// A disc may give another system's launcher of the target a player of its own.
void NoteOtherPlayers(const std::string& discFolder, const TLauncherFacts& facts, std::string_view url,
                      const TDialogAnswer& first, const TCheckOptions& options, TVerdict& verdict) {
  const TDesktopCall* firstRun = first.Request(TDesktopCall::TKind::RunProgram);
  for (const TDiscProfile& profile : kDiscProfiles) {
    if (profile.System == FirstSystemOf(options.Target) || !Targets(options, profile.System)) continue;
    // The answer owns the call it is asked for, so it lives as long as the comparison.
    const TDialogAnswer other = AskTheDialog(discFolder, std::string(url), profile.System, facts.Settings);
    const TDesktopCall* otherRun = other.Request(TDesktopCall::TKind::RunProgram);
    if (firstRun != nullptr && otherRun != nullptr && otherRun->Target != firstRun->Target)
      verdict.Outcome += "; the " + std::string(profile.Name) + " launcher starts " +
                         otherRun->Target.substr(discFolder.size());
  }
}

std::string NearestDoitWord(const std::string& word) {
  for (const auto known : kDoitWords)
    if (EqualIgnoringCase(known, word))
      return "the letter case differs from " + std::string(known) + " (words are compared exactly)";
  for (const auto known : kDoitWords)
    if (TrimBlanks(word) == known) return "blanks around " + std::string(known) + " are part of the word";
  for (const auto known : kDoitWords)
    if (LooksLike(word, known)) return "did you mean " + std::string(known) + "?";
  std::string words;
  for (const auto known : kDoitWords) words += (words.empty() ? "" : ", ") + std::string(known);
  return "the words are " + words;
}

// An installer name is taken below Install\ already, so one that starts with it names a folder of its
// own: the usual slip is Install\Setup.exe for Setup.exe.
void NameBelowInstall(const std::string& discFolder, const std::string& name, TVerdict& verdict) {
  const std::string folder = LowerAscii(std::string(kInstallFolder).substr(0, kInstallFolder.size() - 1));
  const std::string lower = LowerAscii(name);
  if (lower.size() <= folder.size() + 1 || !lower.starts_with(folder) ||
      (lower[folder.size()] != '\\' && lower[folder.size()] != '/'))
    return;
  const std::string rest = name.substr(folder.size() + 1);
  const std::string path = InstallerPath(discFolder, rest);
  const std::filesystem::path root = std::filesystem::path(discFolder).parent_path();
  const TDiscLookup lookup = LookUpOnDisc(root, path);
  if (lookup.Folder ||
      (lookup.State != TDiscLookup::TState::Found && lookup.State != TDiscLookup::TState::OtherCase))
    return;
  verdict.Problems.push_back(
      {TSeverity::Info, "installer names are taken below " + std::string(kInstallFolder) +
                            " already: write " + InQuotes(rest) + " for " + path.substr(discFolder.size())});
}

// The launcher starts an installer it finds by its exact name; Windows finds one in other letter case
// too, and starts that.
void JudgeInstaller(const std::string& discFolder, const std::string& name, const std::string& role,
                    const TDialogAnswer& answer, const TCheckOptions& options, TVerdict& verdict) {
  const std::string close = answer.Closed ? ", then the launcher closes" : "";
  if (const TDesktopCall* open = answer.Request(TDesktopCall::TKind::ShellOpen)) {
    verdict.Outcome = "starts the " + role + " " + open->Target.substr(discFolder.size()) + close;
    return;
  }
  const std::string path = InstallerPath(discFolder, name);
  if (!IsInstallerInsideDisc(name)) {
    verdict.Outcome = "cancelled; nothing happens, the " + role + " " + path.substr(discFolder.size()) +
                      " lies outside the disc's folder, where the launcher starts nothing";
    return;
  }
  const TDiscLookup::TState found = LookUp(discFolder, path, "the " + role, options, verdict);
  if (!FoundInAnyCase(found)) {
    verdict.Outcome = "cancelled; nothing happens, the " + role + " is missing";
    if (found == TDiscLookup::TState::Missing) NameBelowInstall(discFolder, name, verdict);
    return;
  }
  verdict.Outcome =
      "starts the " + role + " " + path.substr(discFolder.size()) + ", then the launcher closes";
  // A launcher that looks for it by its exact name finds nothing and stays open.
  if (MissesOtherCase(options.Target))
    verdict.Outcome = "starts the " + role + " " + path.substr(discFolder.size()) + " on " + AnyCaseNames() +
                      ", then the launcher closes; nothing happens on " + ExactNameNames(options.Target);
}

// A system's own installer, with the key that names it: what is wrong with it names the key, since the
// shared installer's line names another file.
std::string OwnRole(TDiscSystem system, const std::string& role, std::string_view key) {
  return RoleOn(system, role) + " (" + std::string(key) + " in " + DiscPath("", kSettingsPath) + ")";
}

void JudgeOwnInstaller(TDiscSystem system, const std::string& discFolder, const std::string& name,
                       const std::string& role, std::string_view key, const TCheckOptions& options,
                       TVerdict& verdict) {
  const std::string path = InstallerPath(discFolder, name);
  const TDiscProfile& profile = ProfileOf(system);
  if (FindsOn(profile, LookUp(discFolder, path, "the " + OwnRole(system, role, key), options, verdict)))
    verdict.Outcome +=
        "; the " + std::string(profile.Name) + " launcher starts " + path.substr(discFolder.size());
}

// The installer each launcher of the target starts for a doit word.
void JudgeInstallers(const std::string& discFolder, const TLauncherFacts& facts, const TPageCommandRow& word,
                     const TDialogAnswer& answer, const TCheckOptions& options, TVerdict& verdict) {
  const std::string role(word.Role);
  const std::string& windowsName = facts.InstallerName(word.Need, TDiscSystem::Windows);
  const std::string& linuxName = facts.InstallerName(word.Need, TDiscSystem::Linux);
  const std::string_view linuxKey = InstallerKeysOf(word.Need, TDiscSystem::Linux).Own;
  if (!Targets(options, TDiscSystem::Windows)) {
    if (linuxName == windowsName)
      JudgeInstaller(discFolder, linuxName, role, answer, options, verdict);
    else
      JudgeInstaller(discFolder, linuxName, OwnRole(TDiscSystem::Linux, role, linuxKey), answer, options,
                     verdict);
    return;
  }
  JudgeInstaller(discFolder, windowsName, role, answer, options, verdict);
  if (Targets(options, TDiscSystem::Linux) && linuxName != windowsName)
    JudgeOwnInstaller(TDiscSystem::Linux, discFolder, linuxName, role, linuxKey, options, verdict);
}

// The launcher does not look for a document first: the shell's own error box is all the user sees.
void JudgeDocument(const std::string& discFolder, const TPageCommandRow& word, const TDialogAnswer& answer,
                   const TCheckOptions& options, TVerdict& verdict) {
  const TDesktopCall* open = answer.Request(TDesktopCall::TKind::ShellOpen);
  if (open == nullptr) return;
  const std::string shown = open->Target.substr(discFolder.size());
  const std::string what = "the " + std::string(word.Role);
  verdict.Outcome = "opens " + what + " " + shown;
  switch (LookUp(discFolder, open->Target, what, options, verdict)) {
    case TDiscLookup::TState::Found:
      break;
    case TDiscLookup::TState::OtherCase:
      // A launcher that finds only the exact name hands it to the desktop, which reports it missing.
      if (MissesOtherCase(options.Target))
        verdict.Outcome = "opens " + what + " " + shown + " on " + AnyCaseNames() + "; on " +
                          ExactNameNames(options.Target) + " the desktop reports it missing";
      break;
    case TDiscLookup::TState::Missing:
    case TDiscLookup::TState::Unreadable:
      verdict.Outcome = "asks the shell to open " + what + " " + shown + ", which reports it missing";
      break;
  }
}

void JudgeDoit(const std::string& word, const std::string& discFolder, const TLauncherFacts& facts,
               const TDialogAnswer& answer, const TCheckOptions& options, bool hasEnd, TVerdict& verdict) {
  if (const TPageCommandRow* row = DoitWordRow(word)) {
    switch (row->NeedKind) {
      case TNeedKind::Document:
        verdict.Need = row;
        JudgeDocument(discFolder, *row, answer, options, verdict);
        return;
      case TNeedKind::Installer:
        verdict.Need = row;
        JudgeInstallers(discFolder, facts, *row, answer, options, verdict);
        return;
      // A word that needs no file of its own: the dialog's answer is all there is to tell.
      case TNeedKind::Nothing:
      case TNeedKind::LessonPlayer:
        verdict.Outcome = "cancelled; the launcher runs " + std::string(row->Text);
        return;
    }
  }
  verdict.Outcome = "cancelled; nothing happens";
  if (!hasEnd)
    verdict.Problems.push_back(
        {TSeverity::Error, "no closing \"')\": the command is cancelled and nothing happens"});
  else if (word.empty())
    verdict.Problems.push_back({TSeverity::Error, "empty doit word: nothing happens"});
  else
    verdict.Problems.push_back(
        {TSeverity::Error,
         InQuotes(word) + " is not a doit word, so nothing happens: " + NearestDoitWord(word)});
}

}  // namespace

std::string RoleOf(const TPageCommandRow* need) {
  return need == nullptr ? std::string() : std::string(need->Role);
}

std::string_view MeantPrefixOf(std::string_view text) {
  const std::string lower = LowerAscii(text);
  for (const auto prefix : kCommandPrefixes)
    if (lower.find(LowerAscii(FunctionNameOf(prefix))) != std::string::npos) return prefix;
  return {};
}

TVerdict JudgeNavigation(std::string_view url, const std::string& discFolder, const TLauncherFacts& facts,
                         const TCheckOptions& options) {
  // What happens is the dialog's own answer; the command's name and argument only explain it.
  const TDialogAnswer answer =
      AskTheDialog(discFolder, std::string(url), FirstSystemOf(options.Target), facts.Settings);
  const TPageCommandMatch match = MatchPageCommand(url);
  const bool hasEnd = url.find(kCommandEnd) != std::string_view::npos;
  TVerdict verdict{.Argument = match.Argument, .Cancelled = answer.Cancelled};
  if (match.Command != TPageCommand::None) verdict.Command = FunctionNameOf(CommandRow(match.Command).Text);
  switch (match.Command) {
    case TPageCommand::WebLink:
      JudgeWebLink(match.Argument, answer, verdict);
      break;
    case TPageCommand::Lesson:
      JudgeLesson(match.Argument, answer, discFolder, options, hasEnd, verdict);
      NoteOtherPlayers(discFolder, facts, url, answer, options, verdict);
      break;
    case TPageCommand::Doit:
      JudgeDoit(match.Argument, discFolder, facts, answer, options, hasEnd, verdict);
      break;
    case TPageCommand::None:
      verdict.Outcome = "not a page command: proceeds to the page's own script";
      if (std::string why = WhyNotRecognised(url); !why.empty())
        verdict.Problems.push_back({TSeverity::Error, "not recognised as a page command: " + why});
      break;
  }
  return verdict;
}

}  // namespace welcome::check
