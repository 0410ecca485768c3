/*
 * Adds one note to the report when a disc checked for Linux holds programs, naming those that may
 * not start from a copy on a USB stick.
 */
#include "UsbCopyCheck.h"

#include <algorithm>
#include <set>

#include "TextMatch.h"
#include "dialog/DiscProfiles.h"
#include "platform/FileSystem.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

// The Linux desktop's own start file for a disc, beside the launcher.
constexpr std::string_view kLinuxAutorun = ProfileOf(TDiscSystem::Linux).AutorunFile;

}  // namespace

void CheckUsbCopy(const std::string& folder, TCheckReport& report) {
  if (!Holds(report.Target, TDiscSystem::Linux)) return;
  // Every file of the report that Linux starts as a program, and the desktop's start file.
  std::set<std::string> programs;
  // A file found in other letter case is tested and named by its real spelling, since Linux file
  // systems usually tell the cases apart.
  for (const TDiscFile& file : report.Files)
    if (file.Present && IsProgramFile(DiscPath(folder, file.FoundAs.empty() ? file.Path : file.FoundAs)))
      programs.insert(file.FoundAs.empty() ? file.Path : file.FoundAs);
  // The set keeps a start file that the report already lists from being named twice, and sorts the
  // names.
  if (IsProgramFile(DiscPath(folder, kLinuxAutorun))) programs.insert(std::string(kLinuxAutorun));
  if (programs.empty()) return;

  std::string names;
  size_t done = 0;
  for (const std::string& name : programs) {
    // The count rises before it is compared, so the last name gets " and ": three names read "a, b
    // and c", two read "a and b".
    if (done > 0)
      names += ++done == programs.size() ? " and " : ", ";
    else
      ++done;
    names += name;
  }
  report.Findings.push_back(
      {.Severity = TSeverity::Info,
       .Area = TArea::Files,
       .Message =
           "FAT32 and exFAT, the formats of USB sticks for Windows, keep no permission to run: from "
           "FAT32 Linux desktops run only files named .exe, .com or .bat, and from exFAT it depends on "
           "how the computer mounts the stick, so " +
           names +
           " cannot be counted on to start from a copy of this disc on a stick; for Linux users put "
           "the disc's image (an .iso with Rock Ridge) on the stick, which they open with the "
           "desktop's disk image mounter and which keeps the permissions"});
}

}  // namespace welcome::check
