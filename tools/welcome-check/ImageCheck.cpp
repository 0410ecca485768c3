#include "ImageCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "ChildProcess.h"
#include "DiscCheck.h"
#include "dialog/DiscProfiles.h"
#include "util/AsciiText.h"
#include "util/Result.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

// Copying a full disc's files out of its image takes a while on a slow disk; a reader that takes
// longer than this has hung.
constexpr auto kReadLimit = std::chrono::minutes(30);

// Removes a view, whose folders may have come out of the image without write permission: that is given
// back first.
void RemoveTree(const fs::path& path) {
  std::error_code fault;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, fault);
  for (auto it = fs::recursive_directory_iterator(path, fault);
       !fault && it != fs::recursive_directory_iterator(); it.increment(fault))
    if (it->is_directory(fault) && !it->is_symlink(fault))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, fault);
  fs::remove_all(path, fault);
}

// A folder of our own under the temporary folder, readable by nobody else, removed with everything in
// it however the check ends.
class TPrivateFolder {
 public:
  TPrivateFolder() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                          "/welcome-check-image.XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
      FPath = pattern;
    else
      FFailure = ErrnoFailure("mkdtemp");
  }
  ~TPrivateFolder() {
    if (!FPath.empty()) RemoveTree(FPath);
  }
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;

  const fs::path& Path() const { return FPath; }
  // Why there is no folder, when Path() is empty.
  const TFailure& Failure() const { return *FFailure; }

 private:
  fs::path FPath;
  std::optional<TFailure> FFailure;
};

// "1.2 GB", "340 MB".
std::string Megabytes(std::uintmax_t bytes) {
  const std::uintmax_t megabytes = (bytes + 999'999) / 1'000'000;
  if (megabytes < 1000) return std::to_string(megabytes) + " MB";
  return std::to_string(megabytes / 1000) + "." + std::to_string(megabytes % 1000 / 100) + " GB";
}

struct TXorrisoRun {
  int ExitCode = -1;
  std::vector<std::string> Output;
  std::string Errors;  // its last complaint, for the report
};

// xorriso, started without a shell and without the user's start-up files.
TXorrisoRun RunXorriso(const std::string& xorriso, std::vector<std::string> arguments,
                       const fs::path& errors) {
  arguments.insert(arguments.begin(), {xorriso, "-no_rc"});
  TXorrisoRun run;
  TChildProcess child(arguments, EnvironmentWith({"LC_ALL=C"}), -1, errors.string());
  if (!child.Started()) {
    run.Errors = child.Failure();
    return run;
  }
  const TDeadline deadline = std::chrono::steady_clock::now() + kReadLimit;
  while (const auto line = child.ReadLine(deadline)) run.Output.push_back(*line);
  run.ExitCode = child.Finish(deadline);
  std::ifstream said(errors);
  for (std::string line; std::getline(said, line);)
    if (line.find("FAILURE") != std::string::npos || line.find("SORRY") != std::string::npos ||
        line.find("WARNING") != std::string::npos)
      run.Errors = line;
  return run;
}

struct TImageNames {
  bool Read = false;
  bool RockRidge = false;
  bool Joliet = false;
  std::string VolumeId;
};

// What the image offers, from xorriso's table of contents: "ISO offers   : Rock_Ridge Joliet".
TImageNames NamesOf(const TXorrisoRun& toc) {
  TImageNames names;
  for (const std::string& line : toc.Output) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string value = line.substr(colon + 1);
    if (line.starts_with("ISO offers")) {
      names.Read = true;
      names.RockRidge = value.find("Rock_Ridge") != std::string::npos;
      names.Joliet = value.find("Joliet") != std::string::npos;
    } else if (line.starts_with("ISO session")) {
      // "ISO session  :   1 ,         0 ,       186s , ACME_PAINT_5": the last field.
      const auto comma = value.rfind(',');
      if (comma != std::string::npos) {
        names.VolumeId = value.substr(comma + 1);
        names.VolumeId.erase(0, names.VolumeId.find_first_not_of(' '));
      }
    }
  }
  return names;
}

// A disc without Rock Ridge, as the desktop mounts it for its user: plain ISO 9660 names in small
// letters where there are no Joliet names either, and no file with permission to run.
void AsLinuxMountsIt(const fs::path& view, bool lowerNames) {
  std::vector<fs::path> paths;
  std::error_code fault;
  // The image's root came out as a folder like the others.
  fs::permissions(view, fs::perms::owner_all, fs::perm_options::add, fault);
  for (auto it = fs::recursive_directory_iterator(view, fault);
       !fault && it != fs::recursive_directory_iterator(); it.increment(fault))
    paths.push_back(it->path());
  for (const fs::path& path : paths) {
    const bool folder = fs::is_directory(fs::symlink_status(path, fault));
    fs::permissions(path,
                    folder ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec
                           : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fault);
  }
  if (!lowerNames) return;
  // The deepest first, so that renaming a folder never moves a path still to come; every folder may be
  // written to by now.
  std::sort(paths.begin(), paths.end(),
            [](const fs::path& a, const fs::path& b) { return a.native() > b.native(); });
  for (const fs::path& path : paths)
    fs::rename(path, path.parent_path() / LowerAscii(path.filename().string()), fault);
}

// Windows knows no permission to run: what the image's plain names carry says nothing to it.
void AsWindowsReadsIt(const fs::path& view) {
  std::error_code fault;
  fs::permissions(view, fs::perms::owner_all, fs::perm_options::add, fault);
  for (auto it = fs::recursive_directory_iterator(view, fault);
       !fault && it != fs::recursive_directory_iterator(); it.increment(fault)) {
    const bool folder = it->is_directory(fault);
    fs::permissions(it->path(),
                    folder ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write, fault);
  }
}

TCheckReport Unreadable(const std::string& image, TDiscSystem system, std::string why) {
  TCheckReport report;
  report.Disc = image + "/";
  report.Target = TargetOn(system);
  report.ImageView = "as " + std::string(ProfileOf(system).Name) + " would see it";
  report.Findings.push_back({.Severity = TSeverity::Error,
                             .Area = TArea::Files,
                             .Message = "could not read the image: " + std::move(why),
                             .Unchecked = true});
  return report;
}

void AddImageFinding(TCheckReport& report, TSeverity severity, std::string message) {
  report.Findings.insert(report.Findings.begin(),
                         {.Severity = severity, .Area = TArea::Files, .Message = std::move(message)});
}

// The files of the disc's root that a system starts as programs, as a finding lists them: "Welcome,
// autorun".
std::string StartedFromRoot(const TDiscProfile& profile) {
  std::string names(profile.LauncherFile);
  if (!profile.AutorunFile.empty()) names.append(", ").append(profile.AutorunFile);
  return names;
}

// What the image itself does to one system's view, ahead of the findings on the files it holds.
void AddImageFindings(TCheckReport& report, const TDiscProfile& profile, const TImageNames& names, bool udf) {
  const std::string system(profile.Name);
  const bool joliet = !profile.ReadsRockRidge;
  if (!names.VolumeId.empty())
    AddImageFinding(report, TSeverity::Info,
                    "the image's volume label is \"" + names.VolumeId + "\"" +
                        (joliet && names.Joliet && names.VolumeId.size() > 16
                             ? ": " + system + " shows its Joliet label, at most its first 16 characters"
                             : ""));
  if (udf)
    report.Findings.insert(
        report.Findings.begin(),
        {.Severity = TSeverity::Warning,
         .Area = TArea::Files,
         .Message =
             "the image also carries UDF, which Windows and Linux read in place of its Joliet and Rock "
             "Ridge names; xorriso reads no UDF, so what this report says of the disc's files is "
             "not what the systems will see: make the image with xorriso (without UDF), as the "
             "guide shows",
         .Unchecked = true});
  if (joliet && !names.Joliet)
    AddImageFinding(report, TSeverity::Error,
                    "the image has no Joliet names: " + system +
                        " reads its plain ISO 9660 names, in capitals and cut to 8 letters and 3 "
                        "(HELP/WELCOME/INDEX.HTM), so the launcher finds none of its files; make the image "
                        "with Joliet names (xorriso -as mkisofs -J)");
  if (!joliet && !names.RockRidge)
    AddImageFinding(
        report, TSeverity::Error,
        "the image has no Rock Ridge: " + system + " shows its files without permission to run, so " +
            StartedFromRoot(profile) + " and every " + system +
            " program on it cannot start; make the image with Rock Ridge (xorriso -as mkisofs -r)");
}

// How the report names one system's view of the image.
std::string ViewName(const TDiscProfile& profile, const TImageNames& names) {
  const std::string seen = "as " + std::string(profile.Name) + " sees it, ";
  if (profile.ReadsRockRidge)
    return seen + (names.RockRidge ? "by its Rock Ridge names and permissions" : "without Rock Ridge");
  return seen + (names.Joliet ? "by its Joliet names" : "by its plain ISO 9660 names");
}

// One system's view: copied out of the image as that system reads it, checked, handed on, removed.
void CheckView(const std::string& xorriso, const std::string& image, const fs::path& work, TDiscSystem system,
               const TImageNames& names, bool udf, const TImageViewCheck& each) {
  const TDiscProfile& profile = ProfileOf(system);
  const fs::path view = work / std::string(profile.TargetWord);
  // A Joliet reader reads Joliet, else plain ISO 9660; a Rock Ridge reader Rock Ridge, else Joliet, else
  // plain.
  const TXorrisoRun extract =
      RunXorriso(xorriso,
                 {"-osirrox", "on", "-read_fs", profile.ReadsRockRidge ? "any" : "norock", "-indev", image,
                  "-extract", "/", view},
                 work / "xorriso.log");
  if (extract.ExitCode != 0) {
    TCheckReport report =
        Unreadable(image, system, extract.Errors.empty() ? "xorriso failed" : extract.Errors);
    each(report, {});
    RemoveTree(view);
    return;
  }
  if (!profile.ReadsRockRidge)
    AsWindowsReadsIt(view);
  else if (!names.RockRidge)
    AsLinuxMountsIt(view, !names.Joliet);

  TCheckReport report = CheckDisc(view.string(), {.Target = TargetOn(system)});
  // Findings name files inside the image, as a path below it.
  report.Disc = image + "/";
  report.ImageView = ViewName(profile, names);
  AddImageFindings(report, profile, names, udf);
  each(report, view.string());
  RemoveTree(view);
}

}  // namespace

bool IsDiscImageFile(const std::string& path) {
  std::error_code fault;
  if (!fs::is_regular_file(path, fault)) return false;
  // The first volume descriptor, in the 17th sector of 2048 bytes, says "CD001" after its type.
  std::ifstream file(path, std::ios::binary);
  char mark[5] = {};
  file.seekg(16 * 2048 + 1);
  return file.read(mark, sizeof mark) && std::string_view(mark, sizeof mark) == "CD001";
}

bool CarriesUdf(const std::string& image) {
  std::ifstream file(image, std::ios::binary);
  // The sequence lies in the sectors after the first descriptor; a few dozen hold every real one.
  for (int sector = 17; sector < 64; ++sector) {
    char mark[6] = {};
    file.seekg(static_cast<std::streamoff>(sector) * 2048);
    if (!file.read(mark, sizeof mark)) return false;
    const std::string_view id(mark + 1, 5);
    if (id == "NSR02" || id == "NSR03") return true;
    if (id != "CD001" && id != "BEA01" && id != "TEA01" && id != "BOOT2" && id != "CDW02") return false;
  }
  return false;
}

void CheckDiscImage(const std::string& image, const TCheckOptions& options, const TImageViewCheck& each) {
  std::vector<TDiscSystem> systems;
  for (const TDiscProfile& profile : kDiscProfiles)
    if (Targets(options, profile.System)) systems.push_back(profile.System);
  const auto failEach = [&](const std::string& why) {
    for (const TDiscSystem system : systems) {
      TCheckReport report = Unreadable(image, system, why);
      each(report, {});
    }
  };

  const std::string xorriso = FindOnPath("xorriso");
  if (xorriso.empty())
    return failEach("checking an image needs xorriso, which is not installed (Debian package xorriso)");
  const TPrivateFolder work;
  if (work.Path().empty())
    return failEach("no private temporary folder could be made (" + work.Failure().Reason() + ")");
  // One view at a time lies in the folder, and its files are no larger than the image.
  std::error_code fault;
  const std::uintmax_t needed = fs::file_size(image, fault);
  const fs::space_info room = fs::space(work.Path(), fault);
  if (!fault && room.available < needed)
    return failEach("the temporary folder " + work.Path().parent_path().string() + " has " +
                    Megabytes(room.available) + " free, and the image's files need up to " +
                    Megabytes(needed) + ": set TMPDIR to a folder with room");

  const TImageNames names =
      NamesOf(RunXorriso(xorriso, {"-indev", image, "-toc"}, work.Path() / "xorriso.log"));
  if (!names.Read) return failEach("it is no ISO 9660 image");
  const bool udf = CarriesUdf(image);
  for (const TDiscSystem system : systems) CheckView(xorriso, image, work.Path(), system, names, udf, each);
}

}  // namespace welcome::check
