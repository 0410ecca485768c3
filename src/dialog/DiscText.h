#pragma once

#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace welcome {

// Text from the disc (a settings value, a page command's argument) as the process's own text. A
// process that speaks UTF-8 takes text that is valid UTF-8 as it is and reads anything else in the
// system's legacy code page, as discs made for it were written; any other process takes it as it is.
std::string ProcessTextOf(std::string_view discText, const TCodePages& codePages);

}  // namespace welcome
