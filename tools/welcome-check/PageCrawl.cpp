#include "PageCrawl.h"

#include <deque>
#include <map>
#include <set>
#include <utility>

#include "CssReferences.h"
#include "DiscFileRead.h"
#include "DiscLinks.h"
#include "DiscLookup.h"
#include "HtmlPage.h"
#include "ScriptScan.h"
#include "TextMatch.h"
#include "WindowsEngineCheck.h"
#include "dialog/DiscDocuments.h"
#include "dialog/DiscProfiles.h"
#include "dialog/PageCommandUrl.h"
#include "platform/FileSystem.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string_view>& PageCommandFunctions() {
  static const std::vector<std::string_view> kFunctions = [] {
    std::vector<std::string_view> functions;
    functions.reserve(kCommandPrefixes.size());
    for (const auto prefix : kCommandPrefixes) functions.push_back(FunctionNameOf(prefix));
    return functions;
  }();
  return kFunctions;
}

// The addresses the engine loads as media; the Linux launcher's content rules block those from the web,
// while a poster is a picture and loads.
bool IsMediaSource(std::string_view source) {
  return source == "audio src" || source == "video src" || source == "source src" || source == "track src";
}

// The page command that a direct call of one of its functions stands for.
std::string CommandUrlOf(std::string_view function, std::string_view argument) {
  for (const auto prefix : kCommandPrefixes)
    if (FunctionNameOf(prefix) == function) return std::string(prefix).append(argument).append(kCommandEnd);
  return {};
}

class TPageCrawler {
 public:
  TPageCrawler(fs::path discRoot, const std::string& discFolder, const TLauncherFacts& facts,
               const TCheckOptions& options, TCheckReport& report)
      : FRoot(std::move(discRoot)),
        FFolder(discFolder),
        FFacts(facts),
        FOptions(options),
        FReport(report),
        FWindowsEngine(FRoot, report) {}

  TNeedCounts Run(const std::vector<fs::path>& startPages) {
    for (const auto& page : startPages) Enqueue(page);
    while (!FQueue.empty()) {
      const fs::path page = FQueue.front();
      FQueue.pop_front();
      Visit(page);
    }
    JudgeWebFrames();
    CheckTranslations();
    return FNeeds;
  }

 private:
  // A page is known by its real path, so that links through linked folders cannot lead round forever.
  void Enqueue(const fs::path& page) {
    const fs::path normal = page.lexically_normal();
    if (!FSeenAddresses.insert(normal.string()).second) return;
    std::error_code error;
    const fs::path real = fs::weakly_canonical(normal, error);
    if (FSeen.insert(error ? normal.string() : real.string()).second) FQueue.push_back(normal);
  }

  // Pages link to the same few files again and again; the disc does not change while it is checked.
  const TDiscLookup& Lookup(const fs::path& path) {
    const auto [entry, added] = FLookups.try_emplace(path.string());
    if (added) entry->second = LookUpOnDisc(FRoot, path);
    return entry->second;
  }

  void Add(TSeverity severity, int line, std::string message, int command = -1, bool unchecked = false) {
    FReport.Findings.push_back({.Severity = severity,
                                .Area = TArea::Pages,
                                .File = FPage,
                                .Line = line,
                                .Message = std::move(message),
                                .Command = command,
                                .Unchecked = unchecked});
  }

  void Visit(const fs::path& path) {
    FPage = DiscRelative(FRoot, path);
    FReport.Pages.push_back(FPage);
    const THtmlPage page = ParseHtmlPage(path.string());
    if (!page.Read) {
      Add(TSeverity::Error, 0, "could not read the page (" + page.Reason + ")", -1, true);
      return;
    }
    fs::path base = path.parent_path();
    for (const auto& reference : page.References)
      if (reference.Kind == TReferenceKind::Base) {
        const TLinkTarget target = ResolveDiscLink(FRoot, base, reference.Value);
        if (target.Kind == TLinkTarget::TKind::DiscFile) {
          base = target.Path.has_filename() && !reference.Value.ends_with('/') ? target.Path.parent_path()
                                                                               : target.Path;
        } else {
          Add(TSeverity::Warning, reference.Line,
              "the base address " + InQuotes(reference.Value) +
                  " does not lie on the disc; relative links are checked from the page's own folder");
        }
        break;
      }
    FBase = base;
    FPageLanguages[FPage] = {page.Language, page.LanguageLine};
    if (Targets(FOptions, TDiscSystem::Windows)) FWindowsEngine.CheckPage(page, FPage, base);
    for (const auto& reference : page.References) Follow(reference, base);
    FollowStyles(page, base);
    FOwnFunctions.clear();
    for (const auto& script : page.Scripts)
      for (const auto& call : ScanScript(script.Code, PageCommandFunctions()).Calls)
        if (call.Definition) FOwnFunctions.insert(call.Function);
    for (const auto& script : page.Scripts) JudgeScript(script);
  }

  // A language's start page is the plain one translated: one that lacks a command of the plain page, or
  // that says it is in another language, is most likely a translation not finished.
  void CheckTranslations() {
    const std::string plain = DiscRelative(FRoot, FFacts.StartPage);
    const auto commandsOf = [this](const std::string& page) {
      std::vector<const TCommandUse*> uses;
      for (const auto& use : FReport.Commands)
        if (use.Page == page && !use.Command.empty()) uses.push_back(&use);
      return uses;
    };
    const std::vector<const TCommandUse*> plainCommands = commandsOf(plain);
    std::set<std::string> checked;
    for (const auto& language : FReport.Languages) {
      if (language.StartPage == plain || !checked.insert(language.StartPage).second) continue;
      FPage = language.StartPage;
      std::set<std::string> own;
      for (const auto* use : commandsOf(language.StartPage)) own.insert(use->Url);
      std::string lacking;
      for (const auto* use : plainCommands)
        if (!own.contains(use->Url) && lacking.find(use->Url) == std::string::npos)
          lacking += (lacking.empty() ? "" : ", ") + use->Url + " (line " + std::to_string(use->Line) + ")";
      if (!lacking.empty()) {
        std::string message = "users of " + InQuotes(language.Tag) + " start with " + language.StartPage;
        message.append(", which lacks commands ").append(plain).append(" has: ").append(lacking);
        Add(TSeverity::Warning, 0, message.append("; translate them too"));
      }
      const auto written = FPageLanguages.find(language.StartPage);
      if (written == FPageLanguages.end() || written->second.first.empty()) continue;
      const auto primary = [](std::string_view tag) { return tag.substr(0, tag.find('-')); };
      if (!EqualIgnoringCase(primary(written->second.first), primary(language.Tag)))
        Add(TSeverity::Warning, written->second.second,
            "the page for users of " + InQuotes(language.Tag) + " says it is in " +
                InQuotes(written->second.first) +
                " (<html lang>): most likely it is not translated yet; "
                "once it is, write lang=\"" +
                language.Tag + "\"");
    }
  }

  // What a command does on each launcher of the target when the Windows one does nothing with it: the
  // Linux launcher's part is judged as for a disc for Linux alone.
  std::string NothingOnWindows(const std::string& why, const std::string& url) {
    if (!Targets(FOptions, TDiscSystem::Linux)) return "nothing happens: " + why;
    auto [cached, added] = FLinuxOutcomes.try_emplace(url);
    if (added)
      cached->second = JudgeNavigation(url, FFolder, FFacts, {.Target = TCheckTarget::Linux}).Outcome;
    return "nothing happens on Windows (" + why + "); on Linux: " + cached->second;
  }

  // The Windows engine does not say which document asks for a navigation, so the Windows launcher acts
  // on no page command while any frame of the window shows a web page: the window is a page with every
  // disc page in its frames, and theirs, and each command on any of them does nothing there.
  void JudgeWebFrames() {
    if (FWebFrames.empty()) return;
    const auto silencedBy = SilenceCommandsBesideWebFrames();
    for (const auto& [page, frames] : FWebFrames) {
      FPage = page;
      for (const auto& frame : frames) {
        const auto silenced = silencedBy.find(&frame);
        ReportWebFrame(page, frame, silenced == silencedBy.end() ? nullptr : &silenced->second);
      }
    }
  }

  // The page a window shows and every disc page in its frames, and in theirs.
  std::vector<std::string> PagesInWindow(const std::string& page) const {
    std::vector<std::string> window{page};
    std::set<std::string> inWindow{page};
    for (size_t i = 0; i < window.size(); ++i)
      if (const auto framed = FFramedPages.find(window[i]); framed != FFramedPages.end())
        for (const auto& child : framed->second)
          if (inWindow.insert(child).second) window.push_back(child);
    return window;
  }

  // Each command in a window that shows a web frame does nothing on Windows; for each web frame, the
  // commands it silences.
  std::map<const TPageReference*, std::set<size_t>> SilenceCommandsBesideWebFrames() {
    std::map<const TPageReference*, std::set<size_t>> silencedBy;
    std::map<std::string, std::vector<size_t>> commandsOf;
    for (size_t i = 0; i < FReport.Commands.size(); ++i)
      if (!FReport.Commands[i].Command.empty()) commandsOf[FReport.Commands[i].Page].push_back(i);
    for (const auto& page : FReport.Pages) {
      const std::vector<std::string> window = PagesInWindow(page);
      std::vector<const TPageReference*> frames;
      for (const auto& shown : window)
        if (const auto web = FWebFrames.find(shown); web != FWebFrames.end())
          for (const auto& frame : web->second) frames.push_back(&frame);
      if (frames.empty()) continue;
      for (const auto& shown : window)
        for (const size_t i : commandsOf[shown]) {
          TCommandUse& use = FReport.Commands[i];
          if (FNothingOnWindows.insert(i).second)
            use.Outcome = NothingOnWindows("the window shows a web frame", use.Url);
          for (const auto* frame : frames) silencedBy[frame].insert(i);
        }
    }
    return silencedBy;
  }

  // `silenced` is null when no command shares the window with the frame.
  void ReportWebFrame(const std::string& page, const TPageReference& frame,
                      const std::set<size_t>* silenced) {
    const std::string shows = "the " + frame.Source + " shows the web page " + InQuotes(frame.Value);
    if (silenced == nullptr) {
      Add(TSeverity::Info, frame.Line,
          shows + " in the launcher's window; the launcher ignores page commands from it");
      return;
    }
    std::string message = shows;
    message.append(": while a web frame is shown the Windows launcher acts on no page command, so these ")
        .append("do nothing on Windows: ");
    for (const size_t i : *silenced) {
      const TCommandUse& use = FReport.Commands[i];
      message.append(i == *silenced->begin() ? "" : ", ").append(Visible(use.Url)).append(" (");
      message.append(use.Page == page ? "" : use.Page + " ").append("line ").append(std::to_string(use.Line));
      message.append(")");
    }
    message.append(". Show the web page on a page of its own, reached by a plain link and with a link back, ")
        .append("or open it with ")
        .append(kWebLinkPrefix)
        .append(Visible(frame.Value))
        .append("')");
    Add(TSeverity::Error, frame.Line, std::move(message));
  }

  void Follow(const TPageReference& reference, const fs::path& base) {
    if (reference.Kind == TReferenceKind::Base) return;
    const TLinkTarget target = ResolveDiscLink(FRoot, base, reference.Value);
    const std::string shown = InQuotes(reference.Value);
    switch (target.Kind) {
      case TLinkTarget::TKind::Nothing:
        return;
      case TLinkTarget::TKind::Script:
        FollowScriptAddress(reference);
        return;
      case TLinkTarget::TKind::External:
        return;
      case TLinkTarget::TKind::Web:
        FollowWebAddress(reference, shown);
        return;
      case TLinkTarget::TKind::MachinePath:
        Add(TSeverity::Warning, reference.Line,
            shown + " is an absolute path that exists on one machine only; use a relative address");
        return;
      case TLinkTarget::TKind::OutsideDisc:
        Add(TSeverity::Warning, reference.Line, shown + " leads out of the disc folder");
        return;
      case TLinkTarget::TKind::DiscFile:
        FollowDiscFile(reference, target.Path, shown);
        return;
    }
  }

  // A javascript: address.
  void FollowScriptAddress(const TPageReference& reference) {
    if (reference.Kind == TReferenceKind::Resource) return;
    if (reference.Kind == TReferenceKind::Link && !reference.ClickHandler.empty()) {
      JudgeLinkWithHandler(reference);
      return;
    }
    // Both launchers see links and frames go to their address; a refresh only the Windows one.
    JudgeAddress(reference.Line, reference.Source, reference.Value,
                 reference.Kind == TReferenceKind::Link || reference.Kind == TReferenceKind::Frame
                     ? TSeverity::Info
                     : TSeverity::Warning,
                 {}, TCheckTarget::Linux);
  }

  // The launcher ignores page commands from web content, so a web page shown in the view can never
  // install or open anything.
  void FollowWebAddress(const TPageReference& reference, const std::string& shown) {
    // A new window with a web address opens in the default browser instead.
    if (reference.Kind == TReferenceKind::Link && !reference.NewWindow)
      Add(TSeverity::Info, reference.Line,
          shown + " opens inside the launcher's window, which ignores page commands from it; " +
              std::string(kWebLinkPrefix) + "...') opens it in the web browser");
    else if (reference.Kind == TReferenceKind::Frame && Targets(FOptions, TDiscSystem::Windows))
      FWebFrames[FPage].push_back(reference);
    else if (reference.Kind == TReferenceKind::Frame || reference.Kind == TReferenceKind::Refresh)
      Add(TSeverity::Info, reference.Line,
          "the " + reference.Source + " shows the web page " + shown +
              " in the launcher's window; the launcher ignores page commands from it");
    else if (IsMediaSource(reference.Source) && Targets(FOptions, TDiscSystem::Linux))
      Add(TSeverity::Warning, reference.Line,
          "the Linux launcher plays no media from the web: the " + reference.Source + " " + shown +
              " stays silent there; put the file on the disc, or link to it with " +
              std::string(kWebLinkPrefix) + Visible(reference.Value) + "')");
  }

  // What the page's style names loads with the page: pictures and fonts in url(...), and the sheets it
  // links or imports, each read once, whose own addresses start from the sheet's folder.
  void FollowStyles(const THtmlPage& page, const fs::path& base) {
    for (const auto& style : page.Styles) {
      if (!style.Href.empty())
        FollowSheet(style.Href, base, style.Line);
      else
        FollowStyleText(style.Code, base, style.Line, style.Source);
    }
  }

  void FollowStyleText(std::string_view css, const fs::path& base, int firstLine, const std::string& source) {
    for (const auto& named : CssReferencesOf(css)) {
      const int line = firstLine + named.Line - 1;
      Follow({.Kind = TReferenceKind::Resource,
              .Source = source + (named.Import ? " @import" : " url"),
              .Value = named.Address,
              .Line = line},
             base);
      if (named.Import) FollowSheet(named.Address, base, line);
    }
  }

  // A sheet that is not there, or is no file, has been reported where it is named.
  void FollowSheet(const std::string& address, const fs::path& base, int line) {
    const TLinkTarget target = ResolveDiscLink(FRoot, base, address);
    if (target.Kind != TLinkTarget::TKind::DiscFile) return;
    const TDiscLookup& lookup = Lookup(target.Path);
    const bool found =
        lookup.State == TDiscLookup::TState::Found || lookup.State == TDiscLookup::TState::OtherCase;
    if (!found || lookup.Folder || !lookup.Special.empty()) return;
    if (!FSheets.insert(lookup.Found.lexically_normal().string()).second) return;
    const auto sheet = ReadDiscFile(lookup.Found.string(), kStyleSheetSizeBound, "a style sheet");
    if (!sheet) {
      Add(TSeverity::Error, line,
          "could not read the style sheet " + InQuotes(address) + " (" + sheet.Failure().Reason() + ")", -1,
          true);
      return;
    }
    // Its findings are the sheet's own, at its lines.
    const std::string page = std::exchange(FPage, DiscRelative(FRoot, lookup.Found));
    FollowStyleText(*sheet, lookup.Found.parent_path(), 1, "style sheet");
    FPage = page;
  }

  // Both launchers see a link's address only when its click handler lets the click through.
  void JudgeLinkWithHandler(const TPageReference& reference) {
    switch (ScanScript(reference.ClickHandler, PageCommandFunctions()).CancelsClick) {
      case TClickCancel::Never:
        JudgeAddress(reference.Line, reference.Source, reference.Value, TSeverity::Info);
        return;
      case TClickCancel::Sometimes:
        JudgeAddress(reference.Line, reference.Source, reference.Value, TSeverity::Info);
        Add(TSeverity::Info, reference.Line,
            "the link's onclick handler may cancel the click; then nothing happens",
            static_cast<int>(FReport.Commands.size()) - 1);
        return;
      case TClickCancel::Always:
        JudgeAddress(
            reference.Line, reference.Source, reference.Value, TSeverity::Warning,
            "the link's onclick handler always cancels the click, so the launcher never sees this address");
        return;
    }
  }

  void FollowDiscFile(const TPageReference& reference, const fs::path& path, const std::string& shown) {
    const TDiscLookup& lookup = Lookup(path);
    const fs::path& found = lookup.Found;
    if (!FoundOnDisc(reference, path, lookup, shown)) return;
    // The view would wait on a named pipe, or read a device without end: the page never shows.
    if (!lookup.Special.empty()) {
      Add(TSeverity::Error, reference.Line,
          shown + " is " + lookup.Special +
              ", not a file: the launcher's view waits on it without end and the page never shows; put the "
              "file itself on the disc");
      return;
    }
    // A link of the page itself to a disc file that is no web page hands the file to the desktop.
    const bool opensHere = reference.Kind == TReferenceKind::Link && !reference.NewWindow;
    if (lookup.Folder) {
      if (opensHere)
        Add(TSeverity::Info, reference.Line,
            shown + " opens the folder in the desktop's file manager; the welcome page stays");
      else if (reference.Kind != TReferenceKind::Resource)
        Add(TSeverity::Warning, reference.Line, shown + " leads to a folder, not a page");
      return;
    }
    if (opensHere && !IsWebPageName(found.filename().string())) JudgeDocumentLink(reference, found, shown);
    if (reference.Kind != TReferenceKind::Resource && IsHtmlPage(found)) {
      if (reference.Kind == TReferenceKind::Frame) FFramedPages[FPage].push_back(DiscRelative(FRoot, found));
      Enqueue(found);
    }
  }

  // Whether the address leads to something on the disc; a finding when it does not, or when only a
  // launcher that finds names in any letter case does.
  bool FoundOnDisc(const TPageReference& reference, const fs::path& path, const TDiscLookup& lookup,
                   const std::string& shown) {
    switch (lookup.State) {
      case TDiscLookup::TState::Found:
        break;
      case TDiscLookup::TState::Unreadable:
        Add(TSeverity::Error, reference.Line,
            "could not look for " + shown + ": " + WhyUnreadable(FRoot, lookup), -1, true);
        return false;
      case TDiscLookup::TState::Missing:
        Add(reference.Kind != TReferenceKind::Resource ? TSeverity::Error : TSeverity::Warning,
            reference.Line, shown + " leads to " + DiscRelative(FRoot, path) + ", which is not on the disc");
        return false;
      case TDiscLookup::TState::OtherCase:
        if (MissesOtherCase(FOptions.Target))
          Add(TSeverity::Warning, reference.Line,
              shown + " differs in letter case from the file " + DiscRelative(FRoot, lookup.Found) + ": " +
                  WorksInAnyCaseOnly(FOptions.Target));
        break;
    }
    return true;
  }

  // Each system reads the name its own way, and one whose desktop looks at content also what the file
  // holds: the link works only where every launcher of the target opens it.
  void JudgeDocumentLink(const TPageReference& reference, const fs::path& found, const std::string& shown) {
    const std::string name = found.filename().string();
    bool named = true;
    bool looksAtContent = false;
    for (const TDiscProfile& profile : kDiscProfiles)
      if (Targets(FOptions, profile.System)) {
        named = named && IsDocumentName(name, profile.System);
        looksAtContent = looksAtContent || profile.LooksAtContent;
      }
    bool holdsProgram = false;
    if (looksAtContent)
      if (const auto head = ReadFileStart(found.string(), kDocumentHeadBytes))
        holdsProgram = !IsDocumentContent(*head);
    if (!named)
      Add(TSeverity::Warning, reference.Line,
          shown +
              " is no document type the launcher opens (texts, PDF, office documents, pictures, sounds "
              "and videos): the link does nothing");
    else if (holdsProgram)
      Add(TSeverity::Warning, reference.Line,
          shown + " holds a program, a script or a desktop entry: the Linux launcher opens nothing");
    else
      Add(TSeverity::Info, reference.Line,
          shown + " opens in the desktop's viewer for its type; the welcome page stays");
  }

  // Whether the disc's target includes the launcher that a rule is about.
  bool Concerns(TCheckTarget platform) const { return Overlaps(FOptions.Target, platform); }

  // One javascript: address, or a page command built from a call in script. The note on how the
  // address reaches a launcher concerns `platform` only.
  void JudgeAddress(int line, const std::string& source, const std::string& url, TSeverity platformNote,
                    const std::string& platformMessage = {}, TCheckTarget platform = TCheckTarget::Both) {
    auto [cached, added] = FVerdicts.try_emplace(url);
    if (added) cached->second = JudgeNavigation(url, FFolder, FFacts, FOptions);
    TVerdict verdict = cached->second;
    const int index = static_cast<int>(FReport.Commands.size());
    FReport.Commands.push_back({.Page = FPage,
                                .Line = line,
                                .Source = source,
                                .Url = url,
                                .Command = verdict.Command,
                                .Argument = verdict.Argument,
                                .Cancelled = verdict.Cancelled,
                                .Outcome = verdict.Outcome,
                                .Needs = RoleOf(verdict.Need)});
    FNeeds.Add(verdict.Need);
    const bool meant = verdict.Cancelled || !verdict.Problems.empty();
    if (meant && platformNote != TSeverity::Info && Concerns(platform))
      Add(platformNote, line,
          platformMessage.empty()
              ? "a page command as the address of " + source +
                    " runs as script in the Linux launcher and works there only through its fallback "
                    "functions; use a link"
              : platformMessage,
          index);
    for (auto& problem : verdict.Problems)
      if (!MovedToSettings(problem, FReport.Commands[static_cast<size_t>(index)]))
        Add(problem.Severity, line, std::move(problem.Message), index, problem.Unchecked);
  }

  // A problem with a file that a settings line names is fixed at that line: it is reported there, once,
  // and the command's outcome points to it. With a settings file the launcher cannot read at all, the
  // one finding about that file stands for what follows from the defaults.
  bool MovedToSettings(const TProblem& problem, TCommandUse& use) {
    if (problem.Unchecked) return false;
    for (const auto& fact : FReport.Settings) {
      if (fact.Key == "Title" || !problem.Message.starts_with("the " + fact.Role + " ")) continue;
      if (FReport.SettingsUnread) return true;
      if (fact.Line == 0 || !fact.Why.empty()) return false;
      const std::string at = FReport.SettingsFile + " line " + std::to_string(fact.Line);
      use.Outcome += use.Outcome.find("the " + fact.Role) != std::string::npos
                         ? " (see " + at + ")"
                         : "; the " + fact.Role + ": see " + at;
      if (FSettingsProblems.insert(problem.Message).second)
        FReport.Findings.push_back({.Severity = problem.Severity,
                                    .Area = TArea::Settings,
                                    .File = FReport.SettingsFile,
                                    .Line = fact.Line,
                                    .Message = problem.Message});
      return true;
    }
    return false;
  }

  void JudgeScript(const TPageScript& script) {
    const TScriptScan scan = ScanScript(script.Code, PageCommandFunctions());
    for (const auto& text : scan.Strings) JudgeScriptString(script, text);
    for (const auto& call : scan.Calls)
      if (!call.Definition) JudgeDirectCall(script, call);
  }

  static int PageLine(const TPageScript& script, int codeLine) { return script.Line + codeLine - 1; }

  // A string in script: an address it goes to, or a page command it assigns.
  void JudgeScriptString(const TPageScript& script, const TScriptString& text) {
    if (!IsScriptUrl(text.Value)) {
      // A page that script goes to is reached like a linked one.
      if (text.Navigates && !text.Joined)
        Follow({.Kind = TReferenceKind::Link,
                .Source = script.Source,
                .Value = text.Value,
                .Line = PageLine(script, text.Line),
                .NewWindow = text.OpenArgument},
               FBase);
      return;
    }
    if (text.Joined) {
      if (!MeantPrefixOf(text.Value).empty())
        Add(TSeverity::Info, PageLine(script, text.Line),
            "a page command built at run time (\"" + Visible(text.Value) + "\" + ...) cannot be checked");
      return;
    }
    // window.open is caught by both launchers like a link; anything else (location, href) only
    // reaches the Linux launcher through its fallback functions.
    JudgeAddress(PageLine(script, text.Line), script.Source, text.Value,
                 text.OpenArgument ? TSeverity::Info : TSeverity::Warning,
                 "a page command assigned from " + script.Source +
                     " reaches the Linux launcher only through its fallback functions; use a link",
                 TCheckTarget::Linux);
  }

  // A page-command function called directly, not through a navigation.
  void JudgeDirectCall(const TPageScript& script, const TScriptCall& call) {
    const int line = PageLine(script, call.Line);
    const std::string function = call.Function + "(...)";
    if (!call.LiteralArgument) {
      if (Concerns(TCheckTarget::Windows))
        Add(TSeverity::Error, line,
            function +
                " is called directly: no navigation happens, so the Windows launcher never sees it "
                "and nothing happens on Windows; use a link");
      return;
    }
    const std::string url = CommandUrlOf(call.Function, call.Argument);
    if (FOwnFunctions.contains(call.Function)) {
      // The page's own function decides what happens; the command it was given is still judged.
      JudgeAddress(line, script.Source, url, TSeverity::Info);
      return;
    }
    std::string message = function;
    message.append(" is called directly: no navigation happens, so the Windows launcher never sees it and ")
        .append("nothing happens on Windows; only the Linux launcher's fallback function catches it. Use a ")
        .append("link to ")
        .append(url);
    JudgeAddress(line, script.Source, url, TSeverity::Error, message, TCheckTarget::Windows);
    if (Concerns(TCheckTarget::Windows)) {
      TCommandUse& use = FReport.Commands.back();
      use.Outcome = NothingOnWindows("a direct call is no navigation", use.Url);
      FNothingOnWindows.insert(FReport.Commands.size() - 1);
    }
  }

  fs::path FRoot;
  const std::string& FFolder;
  const TLauncherFacts& FFacts;
  const TCheckOptions& FOptions;
  TCheckReport& FReport;
  TWindowsEngineCheck FWindowsEngine;
  std::deque<fs::path> FQueue;
  std::set<std::string> FSeen;           // real paths of the pages queued so far
  std::set<std::string> FSeenAddresses;  // and the paths they were reached by
  std::map<std::string, TDiscLookup> FLookups;
  std::set<std::string> FSheets;  // style sheets read so far, by path
  std::map<std::string, TVerdict> FVerdicts;
  std::map<std::string, std::string> FLinuxOutcomes;  // what the Linux launcher alone does with an address
  std::string FPage;
  fs::path FBase;                           // where the current page's relative addresses start
  std::set<std::string> FOwnFunctions;      // page-command functions the current page defines itself
  std::set<std::string> FSettingsProblems;  // problems reported at their settings line already
  std::map<std::string, std::pair<std::string, int>> FPageLanguages;  // each page's <html lang> and its line
  std::map<std::string, std::vector<TPageReference>> FWebFrames;  // each page's frames that show a web page
  std::map<std::string, std::vector<std::string>> FFramedPages;   // the disc pages each page shows in frames
  std::set<size_t> FNothingOnWindows;  // commands whose outcome says already that Windows does nothing
  TNeedCounts FNeeds{};
};

}  // namespace

TNeedCounts CrawlPages(const fs::path& discRoot, const std::string& discFolder, const TLauncherFacts& facts,
                       const TCheckOptions& options, TCheckReport& report, bool fromStartPage,
                       const std::vector<fs::path>& languagePages) {
  std::vector<fs::path> startPages;
  if (fromStartPage) startPages.emplace_back(facts.StartPage);
  startPages.insert(startPages.end(), languagePages.begin(), languagePages.end());
  return TPageCrawler(discRoot, discFolder, facts, options, report).Run(startPages);
}

}  // namespace welcome::check
