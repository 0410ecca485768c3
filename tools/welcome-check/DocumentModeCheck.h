#pragma once

// Which document mode the Windows launcher's browser control gives a page. The control starts every page
// in IE7 mode unless the page itself asks for more with an X-UA-Compatible meta at the top of its head.

#include <string_view>
#include <vector>

#include "CheckReport.h"
#include "HtmlPage.h"

namespace welcome::check {

inline constexpr std::string_view kDocumentModeMeta =
    R"(<meta http-equiv="X-UA-Compatible" content="IE=edge">)";

// Findings for the page's own lines; the caller sets their file.
std::vector<TFinding> CheckDocumentMode(const THtmlPage& page);

}  // namespace welcome::check
