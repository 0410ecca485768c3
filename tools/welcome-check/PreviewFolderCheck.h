#pragma once

#include <filesystem>
#include <string>

#include "CheckReport.h"

namespace welcome::check {

// Pictures written inside the disc folder would be burned onto the disc with it: a warning then.
void CheckPreviewFolder(const std::string& discFolder, const std::filesystem::path& pictures,
                        TCheckReport& report);

}  // namespace welcome::check
