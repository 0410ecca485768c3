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
};

TDiscLookup LookUpOnDisc(const std::filesystem::path& discRoot, const std::filesystem::path& path);

// "the folder System cannot be read (Permission denied)", for an Unreadable lookup.
std::string WhyUnreadable(const std::filesystem::path& discRoot, const TDiscLookup& lookup);

// The system's reason for the last failed call, as text.
std::string LastSystemError();

// Why a file that ReadWholeFile could not read was not read: what it is when it is no regular file (a
// named pipe, a device), else the reason of the call that fails on it.
std::string WhyNotRead(const std::string& path);

}  // namespace welcome::check
