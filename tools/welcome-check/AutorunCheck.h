#pragma once

#include <filesystem>
#include <string>

#include "CheckReport.h"

namespace welcome::check {

// autorun.inf at the disc's root, through which Windows offers to start the launcher when the disc is
// inserted: whether it is there and whether the program it names is. Its row says "ok" only when every
// program it names is there.
void CheckAutorun(const std::filesystem::path& discRoot, const std::string& launcher, TCheckReport& report);

// The first program that autorun.inf's [autorun] section starts and that lies on the disc, as it lies
// there (disc-relative); empty when there is none. A launcher renamed for the product is found so.
std::string AutorunProgram(const std::filesystem::path& discRoot);

// The autorun file at the disc's root, which Linux desktops offer to run when the disc is mounted:
// whether it is there, may run, and starts the launcher that is there.
void CheckLinuxAutorun(const std::filesystem::path& discRoot, const std::string& launcher,
                       TCheckReport& report);

}  // namespace welcome::check
