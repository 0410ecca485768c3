#pragma once

// welcome-check --preview: every page of the report shown in the launcher's engine at the window's
// size, by the welcome-preview program, with a picture of each in the preview folder and what each
// page does that the author cannot see from its text.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "CheckReport.h"

namespace welcome::check {

// How long a page may take to load before the preview takes it as it is.
inline constexpr int kPageWaitMilliseconds = 10000;
// How long the pages of one preview may take together, half a minute and two seconds a page: a few pages
// that never finish cannot hold the run for long, and the pages left then are not shown.
inline constexpr int kPreviewRunMilliseconds = 30000;
inline constexpr int kPreviewRunEachPageMilliseconds = 2000;
// A first paint later than this is worth a note.
inline constexpr double kSlowPaintMilliseconds = 1000;

class TPrivateDisplay;

// Where the previews of one run show their pages: the desktop's display, or a private one that the
// first preview that needs it starts and the others share.
class TPreviewDisplay {
 public:
  TPreviewDisplay();
  ~TPreviewDisplay();
  TPreviewDisplay(const TPreviewDisplay&) = delete;
  TPreviewDisplay& operator=(const TPreviewDisplay&) = delete;

  // What a renderer needs in its environment to reach the display, in settings; false, saying why, when there
  // is none.
  bool Reach(std::vector<std::string>& settings, std::string& why);

 private:
  bool FTried = false;
  std::unique_ptr<TPrivateDisplay> FPrivate;
  std::string FFailure;
};

// Adds the pictures and findings of the pages in report.Pages; a preview that cannot run is a finding
// that could not be checked, saying what to install. windows: each page also gets a second picture, as
// the Windows launcher's engine would receive it, and the findings measured on it.
void PreviewPages(const std::filesystem::path& discRoot, const std::filesystem::path& pictureFolder,
                  TPreviewDisplay& display, TCheckReport& report, bool windows = false);

// The findings for one page from the renderer's line about it.
void AddPreviewFindings(const nlohmann::json& line, const std::filesystem::path& discRoot,
                        const std::filesystem::path& pictureFolder, TCheckReport& report);

// A file name for the page's picture: its disc path with every character but letters, digits, '.',
// '-' and '_' made '_', and ".png" added.
std::string PictureName(const std::string& page);

// What the report says the second picture is, after its path.
inline constexpr const char* kWindowsPictureNote =
    " shows the page as the Windows launcher would receive it: what the IE11 engine lacks is removed "
    "(the declarations, rules and at-rules it drops, the scripts it cannot parse, the objects and members "
    "it does not have); an approximation in the Linux engine, not IE11's own layout (its flexbox and font "
    "differences are not simulated)";

}  // namespace welcome::check
