#pragma once

// What an author probably meant by a file name that the disc does not have.

#include <filesystem>
#include <string>

namespace welcome::check {

// The file beside the missing one (in the same folder, found as Windows finds folders) whose name is
// a likely misspelling of the missing name, letter case ignored; disc-relative, empty when there is none.
std::string NearestFileName(const std::filesystem::path& discRoot, const std::filesystem::path& missing);

}  // namespace welcome::check
