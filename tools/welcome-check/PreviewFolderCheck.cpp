/*
 * Warns when the folder for the preview's pictures lies in the disc folder or is that folder
 * itself. Both paths are resolved first and then compared by their parts, and a path that cannot
 * be resolved ends the check with no finding.
 */
#include "PreviewFolderCheck.h"

namespace welcome::check {

void CheckPreviewFolder(const std::string& discFolder, const std::filesystem::path& pictures,
                        TCheckReport& report) {
  namespace fs = std::filesystem;
  // By real paths, so that a linked folder or "disc/../disc/shots" is seen for where it lies.
  std::error_code fault;
  const fs::path root = fs::weakly_canonical(fs::absolute(discFolder, fault), fault);
  if (fault) return;
  const fs::path folder = fs::weakly_canonical(fs::absolute(pictures, fault), fault);
  if (fault) return;
  // With the disc at /a/disc, /a/disc/shots gives "shots" and is reported, while /a/shots gives
  // "../shots" and is not. The disc folder itself gives ".".
  const fs::path relative = folder.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return;
  const std::string shown = relative == "." ? std::string("the disc folder itself") : relative.string();
  report.Findings.push_back(
      {.Severity = TSeverity::Warning,
       .Area = TArea::Files,
       .File = relative == "." ? std::string() : relative.string(),
       .Message = "the preview's pictures go into " + shown +
                  ", inside the disc folder, and would be burned onto the disc with it; give --preview a "
                  "folder outside the disc"});
}

}  // namespace welcome::check
