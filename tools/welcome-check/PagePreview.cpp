#include "PagePreview.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "CssReferences.h"
#include "DiscFileRead.h"
#include "DiscLinks.h"
#include "HtmlPage.h"
#include "PrivateDisplay.h"
#include "TextMatch.h"
#include "WindowsPageRewrite.h"
#include "dialog/dvdunit1_form.h"
#include "platform/FileSystem.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/posix/FileDescriptor.h"
#include "preview/PreviewExit.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;
using TJson = nlohmann::json;

constexpr const char* kRenderer = "welcome-preview";
constexpr const char* kEnginePackage = "libwebkit2gtk-4.1-0";
// Besides the time each page may take, the engine's start and the pictures.
constexpr auto kRendererStart = std::chrono::seconds(30);
// Beyond the run's own bound, which the renderer checks between pages: the last page's picture.
constexpr auto kLastPageBeyondTheRun = std::chrono::seconds(40);

void Add(TCheckReport& report, TSeverity severity, const std::string& file, int line, std::string message) {
  report.Findings.push_back({.Severity = severity,
                             .Area = TArea::Pages,
                             .File = file,
                             .Line = line,
                             .Message = std::move(message)});
}

void CannotPreview(TCheckReport& report, const std::string& why) {
  report.Findings.push_back({.Severity = TSeverity::Error,
                             .Area = TArea::Pages,
                             .Message = "the preview could not run: " + why,
                             .Unchecked = true});
}

// Beside the checker, as in the build and the release kit, or where the package keeps it
// (bin/welcome-check and libexec/welcome-check/welcome-preview).
std::string RendererPath() {
  const std::string self = RunningProgramFile();
  if (self.empty()) return {};
  const fs::path folder = fs::path(self).parent_path();
  for (const fs::path& candidate :
       {folder / kRenderer, folder.parent_path() / "libexec" / "welcome-check" / kRenderer})
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  return {};
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::string PathOfFileUri(const std::string& uri) {
  const TGCharPtr path(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
  return path ? path.Get() : "";
}

// A file the engine names by its address, as the report names it: disc-relative when on the disc.
std::string AsReported(const fs::path& discRoot, const std::string& uri, const std::string& page) {
  if (!uri.starts_with("file:")) return page;
  const std::string path = PathOfFileUri(uri);
  if (path.empty()) return page;
  const std::string relative = DiscRelative(discRoot, path);
  return relative.empty() || relative.starts_with("..") ? page : relative;
}

// A page's own resources and frames, or a style sheet's pictures, fonts and imports, resolved on
// the disc, with the lines that name them.
struct TNamedFiles {
  std::string Page;
  std::vector<std::pair<fs::path, int>> Files;  // each normalised, with its line
  std::vector<std::string> Frames;              // the disc pages among them that it shows in frames
  std::vector<std::string> Sheets;              // the disc's style sheets among them
  bool Sheet = false;                           // Page is a style sheet
};

// What style text names, its lines counted from firstLine.
void AddStyleFiles(const fs::path& discRoot, const fs::path& folder, std::string_view css, int firstLine,
                   TNamedFiles& named) {
  for (const auto& reference : CssReferencesOf(css)) {
    const TLinkTarget target = ResolveDiscLink(discRoot, folder, reference.Address);
    if (target.Kind != TLinkTarget::TKind::DiscFile) continue;
    named.Files.emplace_back(target.Path.lexically_normal(), firstLine + reference.Line - 1);
    if (reference.Import) named.Sheets.push_back(DiscRelative(discRoot, target.Path));
  }
}

TNamedFiles NamedFilesOf(const fs::path& discRoot, const std::string& page) {
  const fs::path pagePath = discRoot / page;
  TNamedFiles named{.Page = page, .Files = {}, .Frames = {}, .Sheets = {}};
  const THtmlPage parsed = ParseHtmlPage(pagePath.string());
  for (const auto& reference : parsed.References) {
    if (reference.Kind != TReferenceKind::Resource && reference.Kind != TReferenceKind::Frame) continue;
    const TLinkTarget target = ResolveDiscLink(discRoot, pagePath.parent_path(), reference.Value);
    if (target.Kind != TLinkTarget::TKind::DiscFile) continue;
    named.Files.emplace_back(target.Path.lexically_normal(), reference.Line);
    if (reference.Kind == TReferenceKind::Frame) named.Frames.push_back(DiscRelative(discRoot, target.Path));
  }
  for (const auto& style : parsed.Styles) {
    if (style.Href.empty()) {
      AddStyleFiles(discRoot, pagePath.parent_path(), style.Code, style.Line, named);
      continue;
    }
    const TLinkTarget target = ResolveDiscLink(discRoot, pagePath.parent_path(), style.Href);
    if (target.Kind == TLinkTarget::TKind::DiscFile)
      named.Sheets.push_back(DiscRelative(discRoot, target.Path));
  }
  return named;
}

TNamedFiles SheetFilesOf(const fs::path& discRoot, const std::string& sheet) {
  TNamedFiles named{.Page = sheet, .Files = {}, .Frames = {}, .Sheets = {}, .Sheet = true};
  const fs::path path = discRoot / sheet;
  if (const auto css = ReadDiscFile(path.string(), kStyleSheetSizeBound, "a style sheet"))
    AddStyleFiles(discRoot, path.parent_path(), *css, 1, named);
  return named;
}

// The page, the pages of its frames, and the style sheets of them all: the engine does not say which
// of them asked for a file.
std::vector<TNamedFiles> AskersOf(const fs::path& discRoot, const std::string& page) {
  std::vector<TNamedFiles> askers = {NamedFilesOf(discRoot, page)};
  const std::vector<std::string> frames = askers.front().Frames;
  for (const auto& frame : frames) askers.push_back(NamedFilesOf(discRoot, frame));
  std::set<std::string> sheets;
  for (size_t i = 0; i < askers.size(); ++i) {
    const std::vector<std::string> named = askers[i].Sheets;
    for (const auto& sheet : named)
      if (sheets.insert(fs::path(sheet).lexically_normal().string()).second)
        askers.push_back(SheetFilesOf(discRoot, sheet));
  }
  return askers;
}

// The static check reports a missing file at the line that names it, in a page or a style sheet.
bool AlreadyReported(const TCheckReport& report, const std::string& page, int line, const std::string& file) {
  const std::string missing = " leads to " + file + ", which is not on the disc";
  for (const auto& finding : report.Findings)
    if ((finding.File == page && finding.Line == line && finding.Message.find(file) != std::string::npos) ||
        finding.Message.find(missing) != std::string::npos)
      return true;
  return false;
}

// Whether the page or a page in one of its frames runs script of its own.
bool RunsScript(const fs::path& discRoot, const std::string& page) {
  std::vector<std::string> pages = {page};
  for (const auto& frame : NamedFilesOf(discRoot, page).Frames) pages.push_back(frame);
  for (const auto& shown : pages) {
    const THtmlPage parsed = ParseHtmlPage((discRoot / shown).string());
    if (!parsed.Scripts.empty()) return true;
    for (const auto& reference : parsed.References)
      if (reference.Source == "script src") return true;
  }
  return false;
}

// Why a page had not loaded in its time: what was still loading, else its script.
std::string WhyUnfinished(const TJson& line, const fs::path& discRoot, const std::string& page) {
  const int waited = line.value("waitMilliseconds", kPageWaitMilliseconds);
  std::string message =
      "the page had not finished loading after " +
      (waited % 1000 == 0 ? std::to_string(waited / 1000) + " seconds" : std::to_string(waited) + " ms");
  if (waited < kPageWaitMilliseconds) message += ", all that was left of the preview's time";
  std::vector<std::string> unfinished;
  for (const auto& uri : line.value("unfinishedLoads", std::vector<std::string>{})) {
    const std::string file = AsReported(discRoot, uri, "");
    if (!file.empty() && file != page &&
        std::find(unfinished.begin(), unfinished.end(), file) == unfinished.end())
      unfinished.push_back(file);
  }
  if (!unfinished.empty()) {
    message += ": ";
    for (size_t i = 0; i < unfinished.size(); ++i) message += (i > 0 ? ", " : "") + unfinished[i];
    message += unfinished.size() > 1 ? " were" : " was";
    message += " still loading (a file that never ends, such as a named pipe or a device?)";
  } else if (RunsScript(discRoot, page)) {
    message += " (a script that never ends?)";
  }
  return message + "; the preview stopped it there";
}

void AddOverflow(const TJson& measures, const std::string& page, TCheckReport& report) {
  const int width = measures.value("contentWidth", 0);
  const int height = measures.value("contentHeight", 0);
  const int windowWidth = kWb1.Bounds.Width;
  const int windowHeight = kWb1.Bounds.Height;
  if (width <= windowWidth && height <= windowHeight) return;
  const std::string window = std::to_string(windowWidth) + " x " + std::to_string(windowHeight) + " window";
  std::string message;
  if (const auto furthest = measures.find("furthest"); furthest != measures.end() && furthest->is_object()) {
    const int by = furthest->value("by", 0);
    const bool below = furthest->value("side", "") == "below";
    message = "content reaches " + std::to_string(by) + " px " + (below ? "below" : "to the right of") +
              " the " + window + ", where nobody can see it (the launcher shows no scroll bars): " +
              InQuotes(furthest->value("element", "")) + " reaches furthest";
  } else {
    message = "the page is " + std::to_string(width) + " x " + std::to_string(height) +
              " px, larger than the " + window + ", which shows no scroll bars";
  }
  Add(report, TSeverity::Warning, page, 0, message + "; fix: make the page fit the window");
}

void AddScriptNotes(const TJson& notes, const char* what, const fs::path& discRoot, const std::string& page,
                    TCheckReport& report) {
  if (!notes.is_array()) return;
  std::set<std::tuple<std::string, int, std::string>> seen;
  for (const auto& note : notes) {
    const std::string file = AsReported(discRoot, note.value("file", ""), page);
    const int line = note.value("line", 0);
    const std::string message = note.value("message", "");
    if (!seen.emplace(file, line, message).second) continue;
    std::string text = std::string(what) + " while the page loads: " + message;
    if (file != page) text += " (shown by " + page + ")";
    Add(report, TSeverity::Warning, file, line, std::move(text));
  }
}

void AddLoads(const TJson& line, const fs::path& discRoot, const std::string& page, TCheckReport& report) {
  const fs::path pagePath = (discRoot / page).lexically_normal();
  std::set<std::string> seen;
  const auto failedLoads = line.value("failedLoads", std::vector<std::string>{});
  const std::vector<TNamedFiles> askers =
      failedLoads.empty() ? std::vector<TNamedFiles>{} : AskersOf(discRoot, page);
  for (const auto& uri : failedLoads) {
    const std::string path = PathOfFileUri(uri);
    if (path.empty() || fs::path(path).lexically_normal() == pagePath || !seen.insert(path).second) continue;
    const std::string file = AsReported(discRoot, uri, path);
    // The first of the page, its frames and their sheets that names the file; the page when none does.
    std::string asker = page;
    int referring = 0;
    const char* who = "the page";
    const fs::path wanted = fs::path(path).lexically_normal();
    for (const auto& named : askers) {
      const auto found = std::find_if(named.Files.begin(), named.Files.end(),
                                      [&](const auto& entry) { return entry.first == wanted; });
      if (found == named.Files.end()) continue;
      asker = named.Page;
      referring = found->second;
      who = named.Sheet ? "the style sheet" : "the page";
      break;
    }
    if (AlreadyReported(report, asker, referring, file)) continue;
    Add(report, TSeverity::Warning, asker, referring,
        file + " does not load" +
            (referring == 0 ? ": the page's style or script asks for it"
                            : ": " + std::string(who) + " asks for it here"));
  }
  for (const auto& uri : line.value("blockedLoads", std::vector<std::string>{}))
    if (seen.insert(uri).second)
      Add(report, TSeverity::Info, page, 0,
          "the preview did not fetch " + InQuotes(uri) + ": it loads the disc's own files only");
}

// A file of the checker's own in the system's temporary folder, made new and removed with its owner.
class TTemporaryFile {
 public:
  TTemporaryFile(const char* pattern, const std::string& contents) {
    gchar* raw = nullptr;
    const TFileDescriptor file(g_file_open_tmp(pattern, &raw, nullptr));
    const TGCharPtr path(raw);
    if (!file || !path) return;
    FPath = path.Get();
    for (size_t done = 0; done < contents.size();) {
      const ssize_t wrote = write(file.Get(), contents.data() + done, contents.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        unlink(FPath.c_str());
        FPath.clear();
        return;
      }
      done += static_cast<size_t>(wrote);
    }
  }
  ~TTemporaryFile() {
    if (!FPath.empty()) unlink(FPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

void AddWindowsFindings(const TJson& line, const fs::path& discRoot, const fs::path& pictureFolder,
                        TPagePicture& shown, TCheckReport& report);

}  // namespace

std::string PictureName(const std::string& page) {
  std::string name;
  for (const char c : page) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  return name + ".png";
}

void AddPreviewFindings(const TJson& line, const fs::path& discRoot, const fs::path& pictureFolder,
                        TCheckReport& report) {
  const std::string page = line.value("page", "");
  if (line.value("notShown", "") == "time") {
    report.Findings.push_back({.Severity = TSeverity::Error,
                               .Area = TArea::Pages,
                               .File = page,
                               .Message = "the preview did not show the page: the " +
                                          std::to_string(line.value("runMilliseconds", 0) / 1000) +
                                          " seconds it has for all pages were used up by the pages before it",
                               .Unchecked = true});
    report.Pictures.push_back({.Page = page});
    return;
  }
  const std::string picture = line.value("picture", "");
  TPagePicture shown{.Page = page,
                     .Picture = picture.empty() ? "" : (pictureFolder / picture).string(),
                     .Width = line.value("pictureWidth", 0),
                     .Height = line.value("pictureHeight", 0)};
  if (const std::string error = line.value("loadError", ""); !error.empty()) {
    Add(report, TSeverity::Error, page, 0, "the preview could not show the page: " + error);
    report.Pictures.push_back(std::move(shown));
    return;
  }
  if (line.value("engineEnded", false))
    Add(report, TSeverity::Error, page, 0,
        "the browser engine's page process ended while it showed the page (it crashed or ran out of memory)");
  const bool finished = line.value("finished", false);
  if (!finished) Add(report, TSeverity::Warning, page, 0, WhyUnfinished(line, discRoot, page));
  AddLoads(line, discRoot, page, report);
  const auto measures = line.find("measures");
  if (measures != line.end() && measures->is_object()) {
    AddOverflow(*measures, page, report);
    AddScriptNotes(measures->value("errors", TJson::array()), "script error", discRoot, page, report);
    AddScriptNotes(measures->value("console", TJson::array()), "console error", discRoot, page, report);
    const double paint = measures->value("firstPaint", -1.0);
    shown.FirstPaintMilliseconds = paint >= 0 ? paint : line.value("loadMilliseconds", -1.0);
  }
  if (shown.FirstPaintMilliseconds > kSlowPaintMilliseconds)
    Add(report, TSeverity::Info, page, 0,
        "the page took " + std::to_string(std::lround(shown.FirstPaintMilliseconds)) +
            " ms from the start of its load to its first paint");
  if (finished && shown.Picture.empty())
    Add(report, TSeverity::Warning, page, 0, "the preview could not take a picture");
  if (const auto windows = line.find("windows"); windows != line.end() && windows->is_object())
    AddWindowsFindings(*windows, discRoot, pictureFolder, shown, report);
  report.Pictures.push_back(std::move(shown));
}

namespace {

// The start of the finding of a page that gets an older document mode on Windows.
constexpr std::string_view kOlderModeFinding = "the Windows launcher shows this page in IE";

// The engine words an error a little differently from one view to the other; its first words say which
// one it is, and the place says where. What the overflow's first words say differs with its size.
bool SameFinding(const TFinding& a, const TFinding& b) {
  constexpr size_t kFirstWords = 40;
  return a.File == b.File && a.Line == b.Line &&
         a.Message.substr(0, kFirstWords) == b.Message.substr(0, kFirstWords);
}

// What the second picture shows beyond the first: the overflow, missing files and script errors that
// only the Windows engine's share of the page has. A note of time is the first picture's.
void AddWindowsFindings(const TJson& line, const fs::path& discRoot, const fs::path& pictureFolder,
                        TPagePicture& shown, TCheckReport& report) {
  // The findings so far, so that a missing file that the page's text has shown already is not added.
  TCheckReport windows;
  windows.Findings = report.Findings;
  const size_t known = windows.Findings.size();
  AddPreviewFindings(line, discRoot, pictureFolder, windows);
  if (!windows.Pictures.empty()) shown.WindowsPicture = windows.Pictures.front().Picture;
  if (!shown.WindowsPicture.empty()) {
    // The rules know an older document mode only by its name: the picture shows IE11's mode.
    const bool olderMode = std::any_of(
        report.Findings.begin(), report.Findings.end(),
        [&](const TFinding& f) { return f.File == shown.Page && f.Message.starts_with(kOlderModeFinding); });
    Add(report, TSeverity::Info, shown.Page, 0,
        "the picture " + shown.WindowsPicture + kWindowsPictureNote +
            (olderMode
                 ? "; the page gets an older document mode on Windows (see its finding), which lacks far "
                   "more than the picture removes"
                 : ""));
  }
  for (size_t i = known; i < windows.Findings.size(); ++i) {
    TFinding& finding = windows.Findings[i];
    if (finding.Severity == TSeverity::Info) continue;
    if (std::any_of(report.Findings.begin(), report.Findings.end(),
                    [&](const TFinding& other) { return SameFinding(other, finding); }))
      continue;
    finding.Message =
        "on Windows (the second picture, without what the IE11 engine lacks): " + finding.Message;
    report.Findings.push_back(std::move(finding));
  }
}

}  // namespace

TPreviewDisplay::TPreviewDisplay() = default;
TPreviewDisplay::~TPreviewDisplay() = default;

bool TPreviewDisplay::Reach(std::vector<std::string>& settings, std::string& why) {
  if (HasDisplay()) return true;
  if (!FTried) {
    FTried = true;
    if (const std::string xvfb = FindOnPath("Xvfb"); xvfb.empty()) {
      FFailure =
          "there is no display (DISPLAY is not set) and no Xvfb to make one: install the xvfb "
          "package (apt install xvfb), or run welcome-check on a desktop";
    } else {
      FPrivate = std::make_unique<TPrivateDisplay>(xvfb);
      FFailure = FPrivate->Failure();
    }
  }
  if (!FFailure.empty()) {
    why = FFailure;
    return false;
  }
  settings = FPrivate->Environment();
  return true;
}

namespace {

// The engine names files by absolute addresses.
fs::path AbsoluteDiscRoot(const fs::path& disc) {
  fs::path discRoot = fs::absolute(disc).lexically_normal();
  if (!discRoot.has_filename()) discRoot = discRoot.parent_path();
  return discRoot;
}

// The pages go to the renderer on its standard input, which holds any number of them: each page and the
// name of its picture.
std::string PageList(const std::vector<std::string>& pages, bool windows) {
  std::string pageList;
  std::set<std::string> names;
  // The second picture's name is taken too, so that no page's picture overwrites another's.
  const auto take = [&](const std::string& name) {
    if (names.contains(name) || (windows && names.contains(WindowsPictureName(name)))) return false;
    names.insert(name);
    if (windows) names.insert(WindowsPictureName(name));
    return true;
  };
  for (const auto& page : pages) {
    std::string name = PictureName(page);
    for (int n = 2; !take(name); ++n) name = PictureName(page + "-" + std::to_string(n));
    pageList.append(page).append(1, '\0').append(name).append(1, '\0');
  }
  return pageList;
}

// Each page is shown twice with its Windows picture.
std::chrono::milliseconds RunBound(size_t pages, bool windows) {
  return std::chrono::milliseconds(kPreviewRunMilliseconds) +
         std::chrono::milliseconds(kPreviewRunEachPageMilliseconds) * pages * (windows ? 2 : 1);
}

// Each line the renderer writes is one page shown; the number of pages shown.
size_t ReadShownPages(TChildProcess& child, TDeadline deadline, const fs::path& discRoot,
                      const fs::path& pictureFolder, TCheckReport& report) {
  size_t shown = 0;
  while (const auto line = child.ReadLine(deadline)) {
    const TJson parsed = TJson::parse(*line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) continue;
    AddPreviewFindings(parsed, discRoot, pictureFolder, report);
    ++shown;
  }
  return shown;
}

// The renderer's last words on its standard error, or what its exit code says.
std::string WhyRendererStopped(const std::string& said, int exitCode) {
  std::string why = std::string(TrimBlanks(said));
  if (const auto end = why.rfind('\n'); end != std::string::npos) why = why.substr(end + 1);
  if (why.empty()) why = std::string(kRenderer) + " ended before it had shown every page";
  if (exitCode == preview::kPreviewNoEngine || exitCode == preview::kLoaderMissingLibraries)
    why += "; install the " + std::string(kEnginePackage) + " package (apt install " + kEnginePackage + ")";
  return why;
}

}  // namespace

void PreviewPages(const fs::path& disc, const fs::path& pictureFolder, TPreviewDisplay& display,
                  TCheckReport& report, bool windows) {
  if (report.Pages.empty()) return;
  const fs::path discRoot = AbsoluteDiscRoot(disc);
  std::error_code fault;
  fs::create_directories(pictureFolder, fault);
  if (fault)
    return CannotPreview(report,
                         "the folder " + pictureFolder.string() + " cannot be made: " + fault.message());
  const std::string renderer = RendererPath();
  if (renderer.empty())
    return CannotPreview(report,
                         std::string(kRenderer) + " is not beside welcome-check; reinstall welcome-check");
  std::vector<std::string> settings;
  if (std::string why; !display.Reach(settings, why)) return CannotPreview(report, why);

  const TTemporaryFile pages("welcome-preview-XXXXXX.pages", PageList(report.Pages, windows));
  const TTemporaryFile errors("welcome-preview-XXXXXX.log", "");
  if (pages.Path().empty() || errors.Path().empty())
    return CannotPreview(report, "no temporary file can be made for " + std::string(kRenderer));
  const auto run = RunBound(report.Pages.size(), windows);
  std::vector<std::string> arguments = {renderer};
  if (windows) arguments.emplace_back("--windows");
  arguments.insert(arguments.end(), {discRoot.string(), pictureFolder.string(),
                                     std::to_string(kPageWaitMilliseconds), std::to_string(run.count())});
  TChildProcess child(arguments, EnvironmentWith(settings), -1, errors.Path(), pages.Path());
  if (!child.Started())
    return CannotPreview(report, std::string(kRenderer) + " cannot be started: " + child.Failure());
  const TDeadline deadline = std::chrono::steady_clock::now() + kRendererStart + run + kLastPageBeyondTheRun;
  const size_t shown = ReadShownPages(child, deadline, discRoot, pictureFolder, report);
  const int exitCode = child.Finish(std::chrono::steady_clock::now() + std::chrono::seconds(5));
  if (shown == report.Pages.size() && exitCode == 0) return;
  // What the renderer said last, when it said anything.
  const auto said = ReadWholeFile(errors.Path());
  CannotPreview(report, WhyRendererStopped(said ? *said : std::string(), exitCode) + " (" +
                            std::to_string(shown) + " of " + std::to_string(report.Pages.size()) +
                            " pages shown)");
}

}  // namespace welcome::check
