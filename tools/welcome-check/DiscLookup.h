#pragma once

// Finding a file of the disc as each launcher does: by its exact name, and in other letter case too on a
// system whose row says so (FindsNamesInAnyCase: Windows, not Linux). A folder that may not be read is told
// apart from a missing file, with the system's reason, so that the report never calls a file missing that it
// could not look for.

#include <filesystem>
#include <string>

#include "CheckOptions.h"
#include "dialog/DiscProfiles.h"

namespace welcome::check {

struct TDiscLookup {
  enum class TState {
    Found,       // under its exact name: every launcher finds it
    OtherCase,   // only in other letter case: a launcher that finds names in any letter case does
    Missing,     // neither
    Unreadable,  // a folder on the way may not be read, so whether it is there is unknown
  };
  TState State = TState::Missing;
  std::filesystem::path Found{};    // Found, OtherCase: the file as it is on the disc
  bool Folder = false;              // what was found is a folder
  std::filesystem::path Blocked{};  // Unreadable: the folder that could not be read
  std::string Reason{};             // Unreadable: the system's reason
  bool Loop = false;                // Unreadable: Blocked is a symbolic link that leads round in a loop
  std::string Special{};            // Found, OtherCase: what it is when it is neither file nor folder
};

TDiscLookup LookUpOnDisc(const std::filesystem::path& discRoot, const std::filesystem::path& path);

// "the folder System cannot be read (Permission denied)", for an Unreadable lookup; for a loop of
// symbolic links, the link that is one.
std::string WhyUnreadable(const std::filesystem::path& discRoot, const TDiscLookup& lookup);

// "a named pipe", "a device", "a socket" or "no regular file" for what a stat found that is neither a
// regular file nor a folder; empty for those two.
std::string SpecialFileKind(unsigned mode);

// Whether the system's launcher finds what the lookup found, a folder aside.
constexpr bool FindsOn(const TDiscProfile& profile, TDiscLookup::TState state) {
  return state == TDiscLookup::TState::Found ||
         (state == TDiscLookup::TState::OtherCase && profile.FindsNamesInAnyCase);
}

// The systems whose launchers find a file in other letter case (`anyCase`), or only by its exact name.
constexpr TCheckTarget SystemsFindingNames(bool anyCase) {
  unsigned systems = 0;
  for (const TDiscProfile& profile : kDiscProfiles)
    if (profile.FindsNamesInAnyCase == anyCase) systems |= static_cast<unsigned>(TargetOn(profile.System));
  return static_cast<TCheckTarget>(systems);
}

// Whether a launcher of the target misses a file found only in other letter case.
constexpr bool MissesOtherCase(TCheckTarget target) { return Overlaps(target, SystemsFindingNames(false)); }

// "Windows": the systems that find a file in other letter case.
std::string AnyCaseNames();

// "Linux": the systems of the target that miss a file found only in other letter case.
std::string ExactNameNames(TCheckTarget target);

// "it works on Windows, not on Linux", of a file found only in other letter case.
std::string WorksInAnyCaseOnly(TCheckTarget target);

}  // namespace welcome::check
