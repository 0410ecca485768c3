#pragma once

#include <string>

#include "CheckOptions.h"
#include "CheckReport.h"

namespace welcome::check {

// Reads a disc folder as the launcher would and reports what it will do and what will not work.
TCheckReport CheckDisc(const std::string& discFolder, const TCheckOptions& options = {});

}  // namespace welcome::check
