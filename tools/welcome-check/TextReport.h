#pragma once

#include <string>

#include "CheckReport.h"

namespace welcome::check {

// The report for people: settings, files, then each page with its commands and problems in line order.
std::string FormatTextReport(const TCheckReport& report, bool colour);

// One line for each finding, "path:line: severity: message" as compilers write them, for editors and
// build logs; the path is the file's full path, and ":line" is left out when the finding has no line.
// Notes are left out unless asked for.
std::string FormatFindingLines(const TCheckReport& report, bool colour, bool notes);

}  // namespace welcome::check
