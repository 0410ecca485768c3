// welcome-preview: shows disc pages in the launcher's engine for welcome-check --preview, which starts
// it. The checker itself never loads the engine.
//
//   welcome-preview [--windows] DISC_FOLDER PICTURE_FOLDER WAIT_MILLISECONDS RUN_MILLISECONDS < PAGES
//
// PAGES, on standard input (a disc may have more pages than a command line holds): for each page its
// disc-relative path and then its picture's file name in PICTURE_FOLDER, each ended by a NUL byte.
// Each page may load for WAIT_MILLISECONDS, all of them together for RUN_MILLISECONDS; the pages
// left when that is over are not shown. Writes one JSON object a line for each page, in order. With
// --windows each page is shown a second time as the Windows launcher's engine would receive it, into
// WindowsPictureName(PICTURE), and its line has that answer as "windows". Ends
// with 0, or with 3 and one line on standard error when it cannot start.

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PageRenderer.h"
#include "PreviewExit.h"
#include "PreviewFunctions.h"
#include "WindowsPageRewrite.h"
#include "WindowsScheme.h"
#include "platform/Toolkit.h"
#include "platform/gtk/EngineEnvironment.h"

namespace {

using namespace welcome;
using namespace welcome::preview;

// A folder that goes with the program however the run ends normally.
class TTemporaryFolder {
 public:
  TTemporaryFolder() {
    const TGCharPtr made(g_dir_make_tmp("welcome-preview-XXXXXX", nullptr));
    if (!made) throw TToolkitFailure("no temporary folder can be made");
    FPath = made.Get();
  }
  ~TTemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TTemporaryFolder(const TTemporaryFolder&) = delete;
  TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

nlohmann::json Describe(const std::string& page, const std::string& picture, const TPageOutcome& outcome) {
  nlohmann::json line = {{"page", page},
                         {"finished", outcome.Finished},
                         {"loadError", outcome.LoadError},
                         {"engineEnded", outcome.EngineEnded},
                         {"loadMilliseconds", outcome.LoadMilliseconds},
                         {"failedLoads", outcome.FailedLoads},
                         {"blockedLoads", outcome.BlockedLoads},
                         {"picture", outcome.Pictured ? picture : ""},
                         {"pictureWidth", outcome.PictureWidth},
                         {"pictureHeight", outcome.PictureHeight}};
  if (!outcome.UnfinishedLoads.empty()) line["unfinishedLoads"] = outcome.UnfinishedLoads;
  line["measures"] = nlohmann::json::parse(outcome.Measures, nullptr, false);
  if (line["measures"].is_discarded()) line["measures"] = nullptr;
  return line;
}

// PAGE NUL PICTURE NUL ..., as the checker writes it; an unpaired last name is left out.
std::vector<std::pair<std::string, std::string>> ReadPages(std::istream& input) {
  std::vector<std::pair<std::string, std::string>> pages;
  std::string page;
  std::string picture;
  while (std::getline(input, page, '\0') && std::getline(input, picture, '\0'))
    pages.emplace_back(std::move(page), std::move(picture));
  return pages;
}

// What the command line asks for.
struct TPreviewRun {
  bool Windows = false;
  std::filesystem::path Disc{};
  std::filesystem::path Pictures{};
  int Wait = 0;
  int RunMilliseconds = 0;
};

// False when the command line is not of the form the usage shows.
bool ParseArguments(int argc, char** argv, TPreviewRun& run) {
  run.Windows = argc > 1 && std::string(argv[1]) == "--windows";
  if (run.Windows) {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  if (argc != 5 || std::atoi(argv[3]) <= 0 || std::atoi(argv[4]) <= 0) return false;
  run.Disc = std::filesystem::absolute(argv[1]);
  run.Pictures = argv[2];
  run.Wait = std::atoi(argv[3]);
  run.RunMilliseconds = std::atoi(argv[4]);
  return true;
}

void StartToolkit() {
  // The picture is the window's, at one picture pixel per CSS pixel, whatever the desktop's scale.
  g_setenv("GDK_SCALE", "1", TRUE);
  g_unsetenv("GDK_DPI_SCALE");
  KeepEngineFromWritingFiles();
  if (gtk_init_check(nullptr, nullptr) == FALSE) throw TToolkitFailure("cannot open the display");
}

std::chrono::milliseconds TimeLeft(std::chrono::steady_clock::time_point runEnd) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(runEnd - std::chrono::steady_clock::now());
}

// One page's line: the page in the launcher's engine and, with a Windows renderer, as the Windows
// launcher's engine would receive it.
void ShowPage(const TPreviewRun& run, std::chrono::steady_clock::time_point runEnd, const std::string& page,
              const std::string& picture, TPageRenderer& renderer, TPageRenderer* windowsRenderer) {
  const auto left = TimeLeft(runEnd);
  if (left.count() <= 0) {
    std::cout << nlohmann::json{{"page", page},
                                {"notShown", "time"},
                                {"runMilliseconds", run.RunMilliseconds}}
                     .dump()
              << std::endl;
    return;
  }
  const int pageWait = std::min(run.Wait, static_cast<int>(left.count()));
  TPageOutcome outcome =
      renderer.Render((run.Disc / page).string(), (run.Pictures / picture).string(), pageWait);
  nlohmann::json line = Describe(page, picture, outcome);
  line["waitMilliseconds"] = pageWait;
  // The second picture within the same bound; none when the time is up.
  const auto leftForWindows = TimeLeft(runEnd);
  if (windowsRenderer && leftForWindows.count() > 0) {
    const std::string second = check::WindowsPictureName(picture);
    const int windowsWait = std::min(run.Wait, static_cast<int>(leftForWindows.count()));
    line["windows"] = Describe(
        page, second,
        windowsRenderer->Render((run.Disc / page).string(), (run.Pictures / second).string(), windowsWait));
  }
  std::cout << line.dump() << std::endl;
}

int Run(int argc, char** argv) {
  TPreviewRun run;
  if (!ParseArguments(argc, argv, run)) {
    std::cerr << "usage: welcome-preview [--windows] DISC_FOLDER PICTURE_FOLDER WAIT_MILLISECONDS "
                 "RUN_MILLISECONDS < PAGES\n";
    return 64;
  }
  const auto runEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(run.RunMilliseconds);
  const auto pages = ReadPages(std::cin);
  StartToolkit();
  std::unique_ptr<TWebKitLibrary> webKit;
  std::unique_ptr<TPreviewFunctions> functions;
  try {
    webKit = std::make_unique<TWebKitLibrary>();
    functions = std::make_unique<TPreviewFunctions>(*webKit);
  } catch (const TToolkitFailure& failure) {
    std::cerr << "welcome-preview: " << failure.what() << "\n";
    return kPreviewNoEngine;
  }
  const TTemporaryFolder store;
  TPageRenderer renderer(*webKit, *functions, run.Disc.string(), store.Path());
  // The Windows pictures' scheme and renderer exist only for a run that asked for them.
  std::optional<TWindowsScheme> scheme;
  std::unique_ptr<TWindowsView> windowsView;
  std::unique_ptr<TPageRenderer> windowsRenderer;
  if (run.Windows) {
    scheme.emplace(*functions, run.Disc.string());
    const std::set<std::string> words = check::ScriptWordsOnDisc(run.Disc);
    windowsView = std::make_unique<TWindowsView>(TWindowsView{*scheme, check::WindowsGapsScript(&words)});
    windowsRenderer = std::make_unique<TPageRenderer>(*webKit, *functions, run.Disc.string(), store.Path(),
                                                      windowsView.get());
  }
  for (const auto& [page, picture] : pages)
    ShowPage(run, runEnd, page, picture, renderer, windowsRenderer.get());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "welcome-preview: " << failure.what() << "\n";
    return kPreviewCannotStart;
  }
}
