#pragma once

// A disc image (ISO 9660), checked as each system will see the disc burned from it: Windows by the
// image's Joliet names, or by its plain ISO 9660 names where it has none; Linux by its Rock Ridge names
// and permissions, or without any execute permission where it has none. xorriso reads the image; each
// system's view of it is copied into a private temporary folder, checked there and removed.

#include <functional>
#include <string>

#include "CheckOptions.h"
#include "CheckReport.h"

namespace welcome::check {

// A file given where a disc folder is expected is taken for an image when it begins as ISO 9660 does.
bool IsDiscImageFile(const std::string& path);

// Whether the image also carries UDF (a "bridge" image, as many Windows tools make them), which Windows
// and Linux read in place of the ISO 9660 names: its volume recognition sequence follows the ISO 9660
// descriptors.
bool CarriesUdf(const std::string& image);

// Runs once for each system the options target, with the report on what that system sees and the
// folder that holds its view of the image for as long as the call runs.
using TImageViewCheck = std::function<void(TCheckReport& report, const std::string& viewFolder)>;

void CheckDiscImage(const std::string& image, const TCheckOptions& options, const TImageViewCheck& each);

}  // namespace welcome::check
