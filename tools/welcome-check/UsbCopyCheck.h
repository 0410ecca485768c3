#pragma once

#include <string>

#include "CheckReport.h"

namespace welcome::check {

// A disc copied to a USB stick: the file systems sticks are formatted with for Windows keep no permission
// to run, so a disc with Linux programs is told what a copy on one does to them and what to ship.
void CheckUsbCopy(const std::string& folder, TCheckReport& report);

}  // namespace welcome::check
