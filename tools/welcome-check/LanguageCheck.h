#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CheckReport.h"
#include "LauncherFacts.h"

namespace welcome::check {

// The disc's pages and captions by language: lists what a user of each language the disc names gets,
// and warns about a tag that is no language tag, a caption without a page of its language and a page
// without a caption. Answers the language pages that some user starts with, in name order, so that
// they are checked as start pages too.
std::vector<std::filesystem::path> CheckLanguages(const std::string& discFolder, const TLauncherFacts& facts,
                                                  TCheckReport& report);

}  // namespace welcome::check
