#pragma once

#include <string>

#include "CheckReport.h"

namespace welcome::check {

// The report for people: settings, files, then each page with its commands and problems in line order.
std::string FormatTextReport(const TCheckReport& report, bool colour);

}  // namespace welcome::check
