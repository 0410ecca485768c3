#pragma once

#include <string>

#include "CheckReport.h"

namespace welcome::check {

// The report for tools: one JSON object on one line, with a schema version. Text that is not valid
// UTF-8 (a settings file in a Windows code page) is read as the launchers read it, as Windows-1252.
std::string FormatJsonReport(const TCheckReport& report);

}  // namespace welcome::check
