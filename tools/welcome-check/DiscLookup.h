#pragma once

// Finding a file of the disc as each launcher does: the Linux launcher only by its exact name, Windows
// also in other letter case. A folder that may not be read is told apart from a missing file, with the
// system's reason, so that the report never calls a file missing that it could not look for.

#include <filesystem>
#include <string>

namespace welcome::check {

struct TDiscLookup {
  enum class TState {
    Found,       // under its exact name: both launchers find it
    OtherCase,   // only in other letter case: Windows finds it, the Linux launcher does not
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

// "a named pipe (FIFO)", "a device", ... for what a stat found that is neither a regular file nor a
// folder; empty for those two.
std::string SpecialFileKind(unsigned mode);

}  // namespace welcome::check
