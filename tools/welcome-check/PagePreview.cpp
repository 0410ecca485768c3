#include "PagePreview.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "DiscLinks.h"
#include "HtmlPage.h"
#include "PrivateDisplay.h"
#include "TextMatch.h"
#include "dialog/dvdunit1_form.h"
#include "platform/FileSystem.h"
#include "platform/gtk/GObjectPtr.h"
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
constexpr auto kEachPageBeyondItsWait = std::chrono::seconds(30);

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

// A page's own resources and frames, resolved on the disc, with the lines that name them.
struct TNamedFiles {
  std::string Page;
  std::vector<std::pair<fs::path, int>> Files;  // each normalised, with its line
  std::vector<std::string> Frames;              // the disc pages among them that it shows in frames
};

TNamedFiles NamedFilesOf(const fs::path& discRoot, const std::string& page) {
  const fs::path pagePath = discRoot / page;
  TNamedFiles named{.Page = page, .Files = {}, .Frames = {}};
  for (const auto& reference : ParseHtmlPage(pagePath.string()).References) {
    if (reference.Kind != TReferenceKind::Resource && reference.Kind != TReferenceKind::Frame) continue;
    const TLinkTarget target = ResolveDiscLink(discRoot, pagePath.parent_path(), reference.Value);
    if (target.Kind != TLinkTarget::TKind::DiscFile) continue;
    named.Files.emplace_back(target.Path.lexically_normal(), reference.Line);
    if (reference.Kind == TReferenceKind::Frame) named.Frames.push_back(DiscRelative(discRoot, target.Path));
  }
  return named;
}

// The page and then the pages of its frames: the engine does not say which of them asked for a file.
std::vector<TNamedFiles> AskersOf(const fs::path& discRoot, const std::string& page) {
  std::vector<TNamedFiles> askers = {NamedFilesOf(discRoot, page)};
  const std::vector<std::string> frames = askers.front().Frames;
  for (const auto& frame : frames) askers.push_back(NamedFilesOf(discRoot, frame));
  return askers;
}

bool AlreadyReported(const TCheckReport& report, const std::string& page, int line, const std::string& file) {
  for (const auto& finding : report.Findings)
    if (finding.File == page && finding.Line == line && finding.Message.find(file) != std::string::npos)
      return true;
  return false;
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
    // The first of the page and its frames that names the file; the page when none does.
    std::string asker = page;
    int referring = 0;
    const fs::path wanted = fs::path(path).lexically_normal();
    for (const auto& named : askers) {
      const auto found = std::find_if(named.Files.begin(), named.Files.end(),
                                      [&](const auto& entry) { return entry.first == wanted; });
      if (found == named.Files.end()) continue;
      asker = named.Page;
      referring = found->second;
      break;
    }
    if (AlreadyReported(report, asker, referring, file)) continue;
    Add(report, TSeverity::Warning, asker, referring,
        file + " does not load" +
            (referring == 0 ? ": the page's style or script asks for it" : ": the page asks for it here"));
  }
  for (const auto& uri : line.value("blockedLoads", std::vector<std::string>{}))
    if (seen.insert(uri).second)
      Add(report, TSeverity::Info, page, 0,
          "the preview did not fetch " + InQuotes(uri) + ": it loads the disc's own files only");
}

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
  if (!finished)
    Add(report, TSeverity::Warning, page, 0,
        "the page had not finished loading after " + std::to_string(kPageWaitMilliseconds / 1000) +
            " seconds (a script that never ends?); the preview stopped it there");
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
  report.Pictures.push_back(std::move(shown));
}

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

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
void PreviewPages(const fs::path& disc, const fs::path& pictureFolder, TPreviewDisplay& display,
                  TCheckReport& report) {
  if (report.Pages.empty()) return;
  // The engine names files by absolute addresses.
  fs::path discRoot = fs::absolute(disc).lexically_normal();
  if (!discRoot.has_filename()) discRoot = discRoot.parent_path();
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

  std::vector<std::string> arguments = {renderer, discRoot.string(), pictureFolder.string(),
                                        std::to_string(kPageWaitMilliseconds)};
  std::set<std::string> names;
  for (const auto& page : report.Pages) {
    std::string name = PictureName(page);
    for (int n = 2; !names.insert(name).second; ++n) name = PictureName(page + "-" + std::to_string(n));
    arguments.push_back(page);
    arguments.push_back(name);
  }
  gchar* rawErrors = nullptr;
  const int errorFile = g_file_open_tmp("welcome-preview-XXXXXX.log", &rawErrors, nullptr);
  const TGCharPtr errors(rawErrors);
  if (errorFile >= 0) close(errorFile);
  const std::string errorPath = errors ? errors.Get() : "";
  TChildProcess child(arguments, EnvironmentWith(settings), -1, errorPath);
  if (!child.Started()) {
    if (!errorPath.empty()) unlink(errorPath.c_str());
    return CannotPreview(report, std::string(kRenderer) + " cannot be started: " + child.Failure());
  }
  const auto wait = std::chrono::milliseconds(kPageWaitMilliseconds) + kEachPageBeyondItsWait;
  const TDeadline deadline =
      std::chrono::steady_clock::now() + kRendererStart + wait * static_cast<int>(report.Pages.size());
  size_t shown = 0;
  while (const auto line = child.ReadLine(deadline)) {
    const TJson parsed = TJson::parse(*line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) continue;
    AddPreviewFindings(parsed, discRoot, pictureFolder, report);
    ++shown;
  }
  const int exitCode = child.Finish(std::chrono::steady_clock::now() + std::chrono::seconds(5));
  std::string said;
  if (!errorPath.empty()) {
    ReadWholeFile(errorPath, said);
    unlink(errorPath.c_str());
  }
  if (shown == report.Pages.size() && exitCode == 0) return;
  std::string why = std::string(TrimBlanks(said));
  if (const auto end = why.rfind('\n'); end != std::string::npos) why = why.substr(end + 1);
  if (why.empty()) why = std::string(kRenderer) + " ended before it had shown every page";
  if (exitCode == preview::kPreviewNoEngine || exitCode == preview::kLoaderMissingLibraries)
    why += "; install the " + std::string(kEnginePackage) + " package (apt install " + kEnginePackage + ")";
  CannotPreview(report, why + " (" + std::to_string(shown) + " of " + std::to_string(report.Pages.size()) +
                            " pages shown)");
}

}  // namespace welcome::check
