#pragma once

#include <string_view>

namespace welcome {

// The beginnings of the reasons for which the Linux launcher cannot start or go on, each of which
// has its own advice for the user in the failure box.
inline constexpr std::string_view kEngineNotLoaded = "cannot load the browser engine";
inline constexpr std::string_view kEngineIncomplete = "the browser engine's library lacks";
inline constexpr std::string_view kEngineCrashed = "the browser engine's web process crashed";
inline constexpr std::string_view kEngineOutOfMemory = "the browser engine's web process ran out of memory";
inline constexpr std::string_view kFolderNameNotUtf8 = "the disc's folder name is not valid UTF-8";

}  // namespace welcome
