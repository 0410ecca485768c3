#pragma once

#include <filesystem>
#include <string>

#include "CheckReport.h"

namespace welcome::check {

// autorun.inf at the disc's root, through which Windows offers to start the launcher when the disc is
// inserted: whether it is there and whether the program it names is.
void CheckAutorun(const std::filesystem::path& discRoot, const std::string& launcher, TCheckReport& report);

}  // namespace welcome::check
