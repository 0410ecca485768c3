// welcome-check: tells a disc author what the launcher will do with their disc.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "CheckCommandLine.h"
#include "DiscCheck.h"
#include "ImageCheck.h"
#include "JsonReport.h"
#include "PagePreview.h"
#include "PreviewFolderCheck.h"
#include "TextReport.h"

namespace {

using namespace welcome::check;

constexpr const char* kUsage =
    "usage: welcome-check [OPTION...] DISC_FOLDER|IMAGE.iso...  (welcome-check --help for more)\n";

std::string Report(const TCheckReport& report, const TCheckCommandLine& commandLine, bool colour) {
  switch (commandLine.Format) {
    case TOutputFormat::Json:
      return FormatJsonReport(report);
    case TOutputFormat::Gcc:
      return FormatFindingLines(report, colour, !commandLine.Quiet);
    case TOutputFormat::Text:
      break;
  }
  return commandLine.Quiet ? FormatFindingLines(report, colour, false) : FormatTextReport(report, colour);
}

// Why the path is no folder or image to check, or empty when it is one.
std::string WhyNoFolder(const std::string& path) {
  std::error_code fault;
  const auto status = std::filesystem::status(path, fault);
  if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
  if (fault) return "cannot be read (" + fault.message() + ")";
  if (std::filesystem::is_directory(status) || IsDiscImageFile(path)) return {};
  return "is not a folder, nor an ISO 9660 image";
}

// Every folder is checked for being one before any disc is, so that a typo costs no long run.
bool AllUsable(const std::vector<std::string>& discs) {
  bool usable = true;
  for (const auto& disc : discs) {
    if (const std::string why = WhyNoFolder(disc); !why.empty()) {
      std::cerr << "welcome-check: " << disc << " " << why << "\n";
      usable = false;
    }
  }
  return usable;
}

// Shows the pages of the disc, the `index`th on the command line, as it lies in `folder`.
void PreviewDisc(const TCheckCommandLine& commandLine, size_t index, const std::string& folder,
                 TPreviewDisplay& previewDisplay, TCheckReport& report) {
  const std::string& disc = commandLine.Discs[index];
  // The pictures of several discs go into a folder each, named after the disc, and those of an
  // image's views into one for each system.
  std::filesystem::path pictures = commandLine.PreviewFolder;
  if (commandLine.Discs.size() > 1)
    pictures /=
        std::to_string(index + 1) + "-" + std::filesystem::path(disc).lexically_normal().filename().string();
  if (!report.ImageView.empty()) pictures /= TargetName(report.Target);
  // An image is a file: pictures cannot land inside it.
  if (report.ImageView.empty()) CheckPreviewFolder(disc, pictures, report);
  // Each page's second picture, as the Windows engine would receive it, wherever Windows is a target.
  PreviewPages(folder, pictures, previewDisplay, report, Holds(report.Target, welcome::TDiscSystem::Windows));
}

// Checks and reports every disc in turn; the highest exit code of them.
int CheckDiscs(const TCheckCommandLine& commandLine) {
  const bool colour = WantsColour(commandLine.Colour, isatty(STDOUT_FILENO) != 0);
  int exitCode = kExitClean;
  TPreviewDisplay previewDisplay;
  for (size_t i = 0; i < commandLine.Discs.size(); ++i) {
    const std::string& disc = commandLine.Discs[i];
    // An image gives a report for each system's view of it, each checked while its copy is there.
    int view = 0;
    const auto finish = [&](TCheckReport& report, const std::string& folder) {
      if (!commandLine.PreviewFolder.empty() && !folder.empty())
        PreviewDisc(commandLine, i, folder, previewDisplay, report);
      if ((i > 0 || view > 0) && commandLine.Format == TOutputFormat::Text && !commandLine.Quiet)
        std::cout << "\n";
      std::cout << Report(report, commandLine, colour);
      exitCode = std::max(exitCode, report.ExitCode());
      ++view;
    };
    if (std::error_code fault; std::filesystem::is_directory(disc, fault)) {
      TCheckReport report = CheckDisc(disc, commandLine.Options);
      finish(report, disc);
    } else {
      CheckDiscImage(disc, commandLine.Options, finish);
    }
  }
  std::cout.flush();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  TCheckCommandLine commandLine;
  std::string error;
  if (!ParseCheckCommandLine(argc, argv, commandLine, error)) {
    std::cerr << "welcome-check: " << error << "\n" << kUsage;
    return kExitUsage;
  }
  if (commandLine.Version) {
    std::cout << "welcome-check " << WELCOME_VERSION << "\n";
    return 0;
  }
  if (!AllUsable(commandLine.Discs)) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  return CheckDiscs(commandLine);
}
